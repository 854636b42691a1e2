#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

// One player's side of an end screen: the win or lose framing and the picture of his character, which
// shows only once the character stands in front of its camera.
class EndGamePlayerDetails : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::RectTransform> container;
    bool isLeft = false;
    engine::Ref<engine::GameObject> winBackground;
    engine::Ref<engine::GameObject> winForeground;
    engine::Ref<engine::GameObject> loseBackground;
    engine::Ref<engine::GameObject> loseForeground;
    engine::Ref<engine::GameObject> modelRenderTexture;

    void LoadDetails(bool isWin);
    void ActivateRenderTexture();

protected:
    void OnEnable() override { HideRenderTexture(); }
    void OnDisable() override { HideRenderTexture(); }

private:
    void HideRenderTexture();
};
