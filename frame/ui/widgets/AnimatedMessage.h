#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "frame/ui/widgets/TypewriterPlayer.h"

// A typewriter message the player can tap to finish at once. The tap lands on a screen-wide skip overlay
// laid over the canvas, or, with UseUpdateInsteadOfOverlayToSkipText, is read straight from the input so
// the screen below still gets it.
class AnimatedMessage : public engine::Behaviour {
public:
    // Scene data.
    bool UseUpdateInsteadOfOverlayToSkipText = false;
    std::string skipOverlayTemplate;  // a registered template holding a button
    engine::Ref<TypewriterPlayer> animatorPlayer;
    float waitBetweenChars = 0.035f;

    // Runtime.
    engine::Ref<engine::Transform> originalParent;
    bool textIsBeingTyped = false;

    // The nearest canvas on the element or above it, found on first use.
    engine::Canvas* canvas();
    // Made on first use: the overlay copy under the canvas, or an empty "dummy" under the element when taps
    // are read from the input (also when there is no canvas or template to make an overlay from).
    engine::GameObject* skipOverlayObject();

    // Bound to the typewriter player's events.
    void OnTypewriterStart();
    void OnTextShowed();
    // The skip action: finishes the typing at once; nothing when no text is being typed.
    void OnOverlayPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::GameObject* MakeOverlay();
    engine::GameObject* MakeDummy();
    engine::Routine FitOverlay(engine::Ref<engine::GameObject> overlay);

    engine::Ref<engine::Canvas> _canvas;
    bool canvasLooked_ = false;
    engine::Ref<engine::GameObject> _skipOverlayObject;
};
