#pragma once

#include <map>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "match/config/ConfigMatchTutorial.h"

class KickEventData;
struct ShotResultData;

// The coach of the intro match: it walks through the match tutorial's steps, each a message in a bubble
// docked at the top, middle or bottom, with an optional swipe hand and tap hint; a step may block input
// (and, when entered on a shot, hold the bot back). Steps start on a shot's start or right after the step
// before, and end on a tap or when a shot ends the wanted way; each ended step is reported to the tutorial
// manager. It sits in every match scene but wakes only in the intro match.
class InGameTutorialUIPanel : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    using DockArea = ConfigMatchTutorial::DockArea;
    using TutorialStepData = ConfigMatchTutorial::TutorialStepData;

    // Scene data.
    std::shared_ptr<const ConfigMatchTutorial> config;
    engine::Ref<engine::Label> messageMain;
    engine::Ref<engine::Label> tapToContinue;
    engine::Ref<engine::GameObject> inputBlocker;  // under this object: a tap on it is a tap on the panel
    engine::Ref<engine::GameObject> contaniner;
    engine::Ref<engine::RectTransform> content;
    std::map<DockArea, engine::Ref<engine::RectTransform>> contentAnchors;
    engine::Ref<engine::GameObject> portraitTopLeft;
    engine::Ref<engine::GameObject> portraitTopRight;
    engine::Ref<engine::GameObject> portraitBottomLeft;
    engine::Ref<engine::GameObject> portraitBottomRight;
    engine::Ref<engine::GameObject> handAnimationStraight_Left;
    engine::Ref<engine::GameObject> handAnimationStraight_Right;
    engine::Ref<engine::GameObject> handAnimationCurved_Left;
    engine::Ref<engine::GameObject> handAnimationCurved_Right;
    engine::Ref<engine::GameObject> tapToSaveTutorialAnimation;

    int currentStep = 0;

    // True once the panel runs this match's steps.
    bool IsActive() const { return active_; }
    // The current step ends on a tap.
    bool WaitsForTap() const;
    // The scene's coach while it runs its steps (headless players tap through it); null otherwise.
    static InGameTutorialUIPanel* Current() { return current_.Get(); }

    void OnPointerClick(engine::PointerEventData& eventData) override;

    void OnPlayerShotStarts(std::shared_ptr<KickEventData> kick);
    void OnTrajectoryCreated(std::shared_ptr<KickEventData> kick);
    void OnShotResult(const ShotResultData& result);
    void OnMatchFinished() {}

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartTutorial();
    bool HasStep() const;
    const TutorialStepData& Step() const;
    void EnterStep();
    void UpdateContents();
    void ExitStep();
    void EndStep();
    void IncrementStep();
    void CheckForSubsequentActivation();
    void ToNextStep();
    void HideHands();
    static void SetBotHeld(bool held);

    bool active_ = false;
    static inline engine::Ref<InGameTutorialUIPanel> current_;
};
