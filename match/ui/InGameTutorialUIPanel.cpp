/*
 * Drives a list of tutorial steps over the intro match, with currentStep as the cursor. A routine
 * waits until no intro is due, checks that this is the intro match, registers the gameplay
 * callbacks and enters the first step. From then on events move it: a shot's start enters a
 * waiting step, a shot result or a tap ends the current one, and ending advances the cursor and
 * shows the next step at once if it is marked Subsequent. Past the last step HasStep turns false
 * and no further step is shown or ended.
 */
#include "match/ui/InGameTutorialUIPanel.h"

#include "engine/core/Log.h"
#include "frame/localization/LocalizationManager.h"
#include "match/Initialiser.h"
#include "match/MatchMetaLinks.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/GameplayEventsController.h"
#include "match/model/ShotResultData.h"
#include "match/presentation/IntroController.h"
#include "match/ui/HudObjects.h"
#include "online/models/MatchRecords.h"

void InGameTutorialUIPanel::Start() {
    StartRoutine(StartTutorial());
}

engine::Routine InGameTutorialUIPanel::StartTutorial() {
    // Hidden before the first wait, so the bubble stays out of sight while the intro plays and in
    // matches where the routine gives up below.
    hud::SetActive(contaniner, false);
    // A missing controller counts as no intro, so the routine does not wait forever in a scene
    // without one.
    co_await engine::WaitUntil{[] {
        const IntroController* intro = IntroController::instance();
        return intro == nullptr || !intro->WillShowIntro();
    }};
    // Only in an intro match: the tutorial manager alone would also say yes in a league match that follows
    // an intro whose report never reached the server.
    const FreeKicksGameModeData* match = hud::CurrentMatch();
    if (!MatchMetaLinks::Current().ShouldPlayIntroMatch() || match == nullptr ||
        match->GameMode() != Online::Server::Models::GameModeType::IntroMatch)
        co_return;
    if (!config) {
        engine::Log::Error("In-game tutorial: no step list; the intro match runs without its coach");
        co_return;
    }
    // Registration comes after the early exits, so outside the intro match none of these handlers
    // run. active_ records that it happened, and OnDestroy relies on it.
    GameplayCallbacks::OnPositionSelected.Register<&InGameTutorialUIPanel::OnPlayerShotStarts>(this);
    GameplayCallbacks::OnMatchFinished.Register<&InGameTutorialUIPanel::OnMatchFinished>(this);
    GameplayCallbacks::OnTrajectoryCreated.Register<&InGameTutorialUIPanel::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnShotResult.Register<&InGameTutorialUIPanel::OnShotResult>(this);
    active_ = true;
    current_ = this;
    hud::SetActive(tapToSaveTutorialAnimation, true);
    // The first step is entered directly, without a look at its enterTrigger.
    EnterStep();
}

void InGameTutorialUIPanel::OnDestroy() {
    if (!active_) return;
    active_ = false;
    // The static reference is cleared only while it still points here, so a panel that goes away
    // late cannot wipe out a newer one.
    if (current_.Get() == this) current_.Reset();
    GameplayCallbacks::OnPositionSelected.Unregister<&InGameTutorialUIPanel::OnPlayerShotStarts>(this);
    GameplayCallbacks::OnMatchFinished.Unregister<&InGameTutorialUIPanel::OnMatchFinished>(this);
    GameplayCallbacks::OnTrajectoryCreated.Unregister<&InGameTutorialUIPanel::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnShotResult.Unregister<&InGameTutorialUIPanel::OnShotResult>(this);
    // The hold is a flag on the events controller, not on this panel; without this it could stay
    // set when the panel goes away in the middle of a blocking step.
    SetBotHeld(false);
}

bool InGameTutorialUIPanel::WaitsForTap() const {
    return active_ && HasStep() && Step().exitTrigger == TutorialExitTrigger::Tap;
}

// False for a missing config, an empty list and a cursor past the end: with three steps, 0 to 2
// are valid and 3 means the tutorial is over.
bool InGameTutorialUIPanel::HasStep() const {
    return config && currentStep >= 0 && currentStep < static_cast<int>(config->tutorialSteps.size());
}

// Needs HasStep() to be true, because neither the config pointer nor the index is checked here.
const InGameTutorialUIPanel::TutorialStepData& InGameTutorialUIPanel::Step() const {
    return config->tutorialSteps[static_cast<std::size_t>(currentStep)];
}

void InGameTutorialUIPanel::SetBotHeld(bool held) {
    if (GameplayEventsController* events = GameplayEventsController::instance()) events->blockBotShot = held;
}

// Only ever sets the hold; a step that does not block leaves it as it was, and ExitStep is what
// releases it.
void InGameTutorialUIPanel::EnterStep() {
    UpdateContents();
    if (HasStep() && Step().blockInput) SetBotHeld(true);
}

void InGameTutorialUIPanel::UpdateContents() {
    if (!HasStep()) return;
    const TutorialStepData& step = Step();
    if (engine::Label* label = messageMain.Get()) label->SetText(LocalizationManager::Text(step.message));
    if (engine::Label* label = tapToContinue.Get())
        label->gameObject()->SetActive(step.exitTrigger == TutorialExitTrigger::Tap);
    hud::SetActive(inputBlocker, step.blockInput);
    if (engine::RectTransform* rect = content.Get()) {
        // A dock area without an anchor leaves the content where the previous step put it.
        const auto anchor = contentAnchors.find(step.dockArea);
        if (anchor != contentAnchors.end() && anchor->second.Get() != nullptr) {
            rect->transform()->SetParent(anchor->second->transform(), false);
            rect->SetAnchoredPosition({0.0f, 0.0f});
        }
    }
    // Each hand is compared with the same single value, so at most one shows, and a type outside
    // these four hides them all.
    hud::SetActive(handAnimationStraight_Left, step.handAnimationType == TutorialHandAnimation::StraightLeft);
    hud::SetActive(handAnimationStraight_Right,
                   step.handAnimationType == TutorialHandAnimation::StraightRight);
    hud::SetActive(handAnimationCurved_Left, step.handAnimationType == TutorialHandAnimation::CurvedLeft);
    hud::SetActive(handAnimationCurved_Right, step.handAnimationType == TutorialHandAnimation::CurvedRight);
    hud::SetActive(contaniner, step.enableText);
}

void InGameTutorialUIPanel::ExitStep() {
    SetBotHeld(false);
    MatchMetaLinks::Current().GameplayFtueStepEvent(currentStep);
    hud::SetActive(inputBlocker, false);
    hud::SetActive(contaniner, false);
}

// The exit must run before the increment, since it reports currentStep as the step that ended.
void InGameTutorialUIPanel::EndStep() {
    ExitStep();
    IncrementStep();
}

// Example: a tap ends step 0 and the cursor becomes 1. If step 1 is Subsequent its contents appear
// at once; if it waits for a shot, the bubble stays hidden until OnPlayerShotStarts enters it.
void InGameTutorialUIPanel::IncrementStep() {
    ++currentStep;
    CheckForSubsequentActivation();
}

void InGameTutorialUIPanel::CheckForSubsequentActivation() {
    if (HasStep() && Step().enterTrigger == TutorialEnterTrigger::Subsequent) ToNextStep();
}

void InGameTutorialUIPanel::ToNextStep() {
    // Shown without entering: a step that follows at once does not hold the bot.
    if (HasStep()) UpdateContents();
}

// Runs for both sides' shots and uses the turn to tell them apart. A step that its shot did not
// end is entered again on the next matching shot, which brings back the hand that the trajectory
// hid.
void InGameTutorialUIPanel::OnPlayerShotStarts(std::shared_ptr<KickEventData>) {
    if (!HasStep()) return;
    const FreeKicksGameModeData* match = hud::CurrentMatch();
    const bool localTurn = match != nullptr && match->IsLocalPlayerTurn();
    const TutorialEnterTrigger trigger = Step().enterTrigger;
    if ((localTurn && trigger == TutorialEnterTrigger::PlayerShotStarts) ||
        (!localTurn && trigger == TutorialEnterTrigger::OpponentShotStarts))
        EnterStep();
}

// The player's step ends only on a goal and the opponent's only on a shot that is no goal. After a
// miss by the player the cursor stays put, so the same step serves the next try.
void InGameTutorialUIPanel::OnShotResult(const ShotResultData& result) {
    if (!HasStep()) return;
    const bool goal = Online::Server::Models::ShotResultExtensions::IsGoal(result.shotResult);
    const TutorialExitTrigger trigger = Step().exitTrigger;
    if ((result.IsLocalPlayer() && trigger == TutorialExitTrigger::PlayerShotComplete && goal) ||
        (!result.IsLocalPlayer() && trigger == TutorialExitTrigger::OpponentShotComplete && !goal))
        EndStep();
}

void InGameTutorialUIPanel::OnPointerClick(engine::PointerEventData&) {
    if (!active_ || !HasStep() || Step().exitTrigger != TutorialExitTrigger::Tap) return;
    EndStep();
}

// The kick is already made at this point, so only the swipe hint goes; the message stays until the
// step ends.
void InGameTutorialUIPanel::OnTrajectoryCreated(std::shared_ptr<KickEventData>) {
    HideHands();
}

void InGameTutorialUIPanel::HideHands() {
    hud::SetActive(handAnimationStraight_Left, false);
    hud::SetActive(handAnimationStraight_Right, false);
    hud::SetActive(handAnimationCurved_Left, false);
    hud::SetActive(handAnimationCurved_Right, false);
}
