/*
 * Runs the goalkeeper's side of each kick and the way from the match's end to its end screen. A
 * new trajectory starts the save widget after a short delay when the opponent shoots, or draws and
 * publishes a simulated keeper skill when the local player shoots; readiness for the next kick
 * hides the widget. The game-finished callback blocks input, waits, closes this panel and picks an
 * end screen by match mode. These paths share matchModel, which Init fetches and a trajectory
 * fetches again if it is still null.
 */
#include "match/ui/InGameUIPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "frame/services/IUniqueEvents.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/tracking/FTUEEvent.h"
#include "frame/tracking/ITrackingSink.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/UIInputBlocker.h"
#include "match/Initialiser.h"
#include "match/MatchMetaLinks.h"
#include "match/config/ConfigMain.h"
#include "match/keeper/GoalkeeperMinigame.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "match/presentation/ScreenHelper.h"
#include "match/ui/MatchPanelOptions.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"

namespace {

using GameModeType = Online::Server::Models::GameModeType;

// A playstyle value is a skill fraction times this.
constexpr float kPlaystyleScale = 10000.0f;

// The intro match's end goes to analytics once per installation, guarded by this preference.
constexpr std::string_view kGameplayFinishedKey = "ftue_gameplay_finished";

// One count of the scene's input block in the name of a source, given back on every way out (a routine
// stopped because its panel went away included).
class InputBlockScope {
public:
    // Keeps the blocker it blocked, so the count goes back to that same one even if the container
    // has changed by then. Without a container the scope holds nothing and Release does nothing.
    explicit InputBlockScope(const engine::Component* source) : source_(source) {
        if (BaseUIContainer* ui = BaseUIContainer::instance()) blocker_ = ui->inputBlocker;
        if (UIInputBlocker* blocker = blocker_.Get()) blocker->BlockInput(source_);
    }
    ~InputBlockScope() { Release(); }
    // A copy would give the same count back twice.
    InputBlockScope(const InputBlockScope&) = delete;
    InputBlockScope& operator=(const InputBlockScope&) = delete;

    // Clearing the reference makes a second call harmless, which matters because the destructor
    // runs after an explicit Release.
    void Release() {
        if (UIInputBlocker* blocker = blocker_.Get()) blocker->UnblockInput(source_);
        blocker_.Reset();
    }

private:
    const engine::Component* source_;
    engine::Ref<UIInputBlocker> blocker_;
};

}  // namespace

// The tests run from the highest tier down, so each one needs only its lower bound. Zero points
// give 0.1 to 0.4, 1 to 40 keep the defaults, 41 to 60 give 0.3 to 0.75, 61 to 100 give 0.45 to
// 0.9, and from 101 on the opponent's playstyle decides.
std::pair<float, float> InGameUIPanel::SimulatedSkillRange(std::int64_t careerPoints,
                                                           const CharacterPlaystyleProfile* playstyle) {
    float low = 0.3f;
    float high = 0.6f;
    if (careerPoints == 0) {
        low = 0.1f;
        high = 0.4f;
    } else if (careerPoints > 100) {
        // A recorded minimum of 7200 becomes 0.72. A null playstyle gives 0 here and is replaced
        // by the fallback below.
        const float min =
            playstyle ? playstyle->ponderatedAverageGoalkeeperMinigameMinValue / kPlaystyleScale : 0.0f;
        const float max =
            playstyle ? playstyle->ponderatedAverageGoalkeeperMinigameMaxValue / kPlaystyleScale : 0.0f;
        // A recorded value below one ten-thousandth is no record.
        low = playstyle && playstyle->ponderatedAverageGoalkeeperMinigameMinValue >= 1 ? min : 0.65f;
        // Each bound falls back on its own, so the two can cross: a recorded minimum of 9950 with
        // no maximum gives 0.995 and 0.99, which the swap below puts in order.
        high = playstyle && playstyle->ponderatedAverageGoalkeeperMinigameMaxValue >= 1 ? max : 0.99f;
    } else if (careerPoints > 60) {
        low = 0.45f;
        high = 0.9f;
    } else if (careerPoints > 40) {
        low = 0.3f;
        high = 0.75f;
    }
    // The server's values are skill fractions: anything outside [0, 1] or out of order is held to it.
    low = std::clamp(low, 0.0f, 1.0f);
    high = std::clamp(high, 0.0f, 1.0f);
    if (low > high) std::swap(low, high);
    return {low, high};
}

// Works in pixels from the screen centre and converts to canvas units last. Example: width 1000,
// scale 2, widget 100 wide, point at x 950. The offset is 450 and half the widget is 100 pixels,
// so it sticks out by 50; the offset becomes 400 and the result is 200. The height is not held to
// the screen.
engine::Vector2 InGameUIPanel::MinigamePosition(engine::Vector2 screenPoint, float screenWidth,
                                                float screenHeight, float scale, float widgetWidth) {
    float b = screenPoint.x - screenWidth / 2.0f;
    const float a = std::fabs(b) + widgetWidth * scale / 2.0f - screenWidth / 2.0f;
    // The overhang is taken off toward the centre, so the sign of the offset decides the
    // direction.
    if (a > 0.0f) b = b >= 0.0f ? b - a : b + a;
    // A scale of zero or less would break the division, so it counts as 1.
    const float s = scale > 0.0f ? scale : 1.0f;
    return {b / s, (screenPoint.y - screenHeight / 2.0f) / s};
}

void InGameUIPanel::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(std::move(options));
    const Initialiser* initialiser = Initialiser::instance();
    // The cast gives null when the game mode data is missing or of another type;
    // OnTrajectoryCreated then tries again.
    matchModel =
        initialiser ? std::dynamic_pointer_cast<FreeKicksGameModeData>(initialiser->gameModeData) : nullptr;
    HideMinigame();
}

void InGameUIPanel::OnEnable() {
    GlobalCallbacks::OnGameFinished.Register<&InGameUIPanel::OnGameFinished>(this);
    GameplayCallbacks::OnTrajectoryCreated.Register<&InGameUIPanel::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnReadyToStartFreeKick.Register<&InGameUIPanel::OnReadyToStartKick>(this);
}

void InGameUIPanel::OnDisable() {
    GlobalCallbacks::OnGameFinished.Unregister<&InGameUIPanel::OnGameFinished>(this);
    GameplayCallbacks::OnTrajectoryCreated.Unregister<&InGameUIPanel::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnReadyToStartFreeKick.Unregister<&InGameUIPanel::OnReadyToStartKick>(this);
}

void InGameUIPanel::HideMinigame() {
    if (GoalkeeperMinigame* widget = goalkeeperMinigame.Get()) widget->gameObject()->SetActive(false);
}

void InGameUIPanel::OnReadyToStartKick(std::shared_ptr<PlayerData>) {
    HideMinigame();
}

void InGameUIPanel::OnTrajectoryCreated(std::shared_ptr<KickEventData> kick) {
    if (!matchModel) {
        const Initialiser* initialiser = Initialiser::instance();
        if (initialiser)
            matchModel = std::dynamic_pointer_cast<FreeKicksGameModeData>(initialiser->gameModeData);
    }
    if (!matchModel || !kick) return;
    if (!matchModel->IsLocalPlayerTurn()) {
        // The kick is handed over by value, so the routine keeps it alive through its delay.
        StartRoutine(ShowGoalkeeperMinigame(std::move(kick)));
        return;
    }
    SimulateOpponentSkill();
}

// Needs matchModel to be set, which its caller has checked.
void InGameUIPanel::SimulateOpponentSkill() {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto profile = session != nullptr ? session->GameProfile() : nullptr;
    // Without a session or profile the player counts as having zero points, which selects the
    // lowest range.
    const std::int64_t careerPoints = profile ? profile->arenaProfile.careerPoints : 0;
    const auto playstyle = matchModel->OpponentPlaystyle();
    const auto [low, high] = SimulatedSkillRange(careerPoints, playstyle.get());
    const float skill = matchModel->Random().Stream(MatchRandomStream::SkillGain).Range(low, high);
    // A draw of exactly zero is not published.
    if (skill > 0.0f) GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease.NotifyAction(skill);
}

engine::Routine InGameUIPanel::ShowGoalkeeperMinigame(std::shared_ptr<KickEventData> kick) {
    co_await engine::WaitSeconds{MinigameShowDelaySeconds};
    // Widget and camera are looked up after the wait, because either may have gone during it.
    GoalkeeperMinigame* widget = goalkeeperMinigame.Get();
    const engine::Camera* camera = engine::Camera::main();
    if (widget == nullptr || camera == nullptr || !config) co_return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(kick->ballDestinationGatePlanePosition);
    const engine::Canvas* widgetCanvas = canvas.Get();
    const float scale = widgetCanvas != nullptr ? widgetCanvas->scaleFactor() : 1.0f;
    engine::RectTransform* rect = engine::RectTransform::Ensure(widget->gameObject());
    // Placed before it is activated, so the widget does not appear for a moment at the previous
    // kick's position.
    rect->SetAnchoredPosition(
        MinigamePosition({screen.x, screen.y}, static_cast<float>(ScreenHelper::Width()),
                         static_cast<float>(ScreenHelper::Height()), scale, rect->sizeDelta().x));
    widget->gameObject()->SetActive(true);
    const bool intro = matchModel && matchModel->GameMode() == GameModeType::IntroMatch;
    widget->StartMinigame(intro ? config->goalkeeperMinigameDurationFTUE : config->goalkeeperMinigameDuration,
                          intro ? config->goalkeeperMinigamePreviewFTUE : config->goalkeeperMinigamePreview,
                          scale);
}

void InGameUIPanel::OnGameFinished() {
    // A second report of the same end (a forfeit raced by the last kick) must not open a second screen.
    if (endGameStarted_) return;
    // Set before the routine starts, since a second report could arrive during its delay.
    endGameStarted_ = true;
    StartRoutine(ShowEndGameWithDelay());
}

engine::Routine InGameUIPanel::ShowEndGameWithDelay() {
    InputBlockScope block(this);
    co_await engine::WaitSeconds{EndGameDelaySeconds};
    // Released before the panel closes, so this block no longer holds when the end screen opens.
    // If the routine is destroyed during the wait, the scope's destructor gives the block back
    // instead.
    block.Release();
    if (BaseUIContainer* ui = BaseUIContainer::instance()) ui->ClosePanel(myPanelType);
    // Still reads matchModel from this panel, so the object has to outlive the ClosePanel call
    // above.
    ShowEndScreen();
}

void InGameUIPanel::ShowEndScreen() {
    BaseUIContainer* ui = BaseUIContainer::instance();
    if (ui == nullptr) return;
    // Without a model the mode falls back to FreeKicks and the plain end screen. The tournament
    // branch can therefore dereference matchModel: that mode can only have come from a model.
    const GameModeType mode = matchModel ? matchModel->GameMode() : GameModeType::FreeKicks;
    if (mode == GameModeType::IntroMatch) {
        if (!engine::Preferences::HasKey(kGameplayFinishedKey)) {
            auto event = std::make_shared<FTUEEvent>();
            event->ftue_step_id = std::string(kGameplayFinishedKey);
            event->state = std::string("completed");
            ITrackingSink::Send("ftue_event", EventType::ftue, std::move(event));
            engine::Preferences::SetInt(kGameplayFinishedKey, 1);
        }
        // Outside the preference check, so this call is made at the end of every intro match,
        // unlike the event above.
        IUniqueEvents::Track(IUniqueEvents::Events::FTUE_completed_first_game);
        ui->ShowPanel(UIPanel::EndGame);
        return;
    }
    if (mode == GameModeType::Tournament) {
        auto options = std::make_shared<TournamentEndgamePopupOptions>();
        // A missing score is logged but does not stop the screen; finalScore just keeps its
        // initial value.
        if (const std::optional<std::int32_t> score =
                MatchMetaLinks::Current().TournamentFinalScore(*matchModel))
            options->finalScore = *score;
        else
            engine::Log::Error("Tournament match end: no tournament score; the end screen shows the default");
        ui->ShowPanel(UIPanel::TournamentEndGame, std::move(options));
        return;
    }
    ui->ShowPanel(UIPanel::EndGame);
}
