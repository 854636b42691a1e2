#include "match/ui/EndGamePlayerDetails.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

}  // namespace

void EndGamePlayerDetails::LoadDetails(bool isWin) {
    SetActive(winBackground, isWin);
    SetActive(winForeground, isWin);
    SetActive(loseBackground, !isWin);
    SetActive(loseForeground, !isWin);
}

void EndGamePlayerDetails::ActivateRenderTexture() {
    SetActive(modelRenderTexture, true);
}

void EndGamePlayerDetails::HideRenderTexture() {
    SetActive(modelRenderTexture, false);
}
