/*
 * Switches the win and lose framing as opposites and keeps the character's picture hidden after
 * each enable until ActivateRenderTexture shows it.
 */
#include "match/ui/EndGamePlayerDetails.h"

#include "frame/ui/UiRefs.h"

using ui_refs::SetActive;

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
