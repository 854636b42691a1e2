/*
 * Turns an event type into a row's look, texts and countdown, and later into the action of a
 * click. Init stores the type and hands over to one of four set-up methods, which read the
 * tournament, mission or challenge manager and pick the active or inactive look. Those with an end
 * or start time pass it to ShowTimer, which keeps one countdown per row in timer_. OnClick
 * switches on the stored type again and re-checks some conditions, because the state may have
 * changed since Init ran. A battle pass row needs its missionGroup set before Init.
 */
#include "menus/events/EventSubMenuButton.h"

#include <utility>

#include "engine/ui/RichText.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/TimerUtility.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/UiRefs.h"
#include "menus/battlepass/BattlePassMenu.h"
#include "menus/home/MainMenuUIContainer.h"
#include "menus/tournaments/TournamentWidget.h"
#include "meta/competition/TournamentManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/DailyChallengesManager.h"
#include "meta/progress/MissionManager.h"
#include "online/IOnlineSession.h"
#include "online/models/GameConfigRecords.h"

using State = TournamentManager::EventState;

namespace {

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.Get()) l->SetText(text);
}

// Takes a pointer to a member of GeneralConfig, so one helper serves both the tournament and the
// daily challenges threshold. Without a session or a loaded config the result is 0.
std::int32_t RequiredRating(std::int32_t Online::Server::Models::GeneralConfig::*rating) {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto config = online ? online->GameConfig() : nullptr;
    return config ? config->generalConfig.*rating : 0;
}

// Falls back to the bracketed text id when no localization manager exists, so the subtitle still
// shows something.
std::string ReachToUnlock(std::int32_t rating) {
    const LocalizationManager* texts = LocalizationManager::instance();
    return texts ? texts->GetStringF("STRING_REACH_TO_UNLOCK", rating) : "[STRING_REACH_TO_UNLOCK]";
}

// What a closed single challenge says instead of its countdown; empty for a type without its own text.
std::string OpenTextId(const Online::Server::Models::DailyChallengeModel* model) {
    if (model == nullptr) return {};
    switch (model->DailyChallengeType) {
        case DailyChallenges::DailyChallengeType::Accuracy:
            return "STRING_OPEN_ACCURACY";
        case DailyChallenges::DailyChallengeType::Curve:
            return "STRING_OPEN_CURVE";
        case DailyChallenges::DailyChallengeType::Power:
            return "STRING_OPEN_POWER";
    }
    return {};
}

TournamentManager* Tournaments() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->TournamentManager() : nullptr;
}

}  // namespace

// Both containers are hidden first because a row can be initialised again: InitTournament only
// switches them on, so a lock from an earlier call would otherwise stay visible. The challenge id
// is stored for the single-challenge type alone; the other types ignore it.
void EventSubMenuButton::Init(EventSubMenu* subMenu, EventTourBattleType type,
                              std::optional<std::string> challengeId) {
    eventSubMenu = subMenu;
    eventType = type;
    ui_refs::SetActive(subtitleContainer, false);
    ui_refs::SetActive(lockedContainer, false);
    switch (type) {
        case EventTourBattleType::Tournament:
            InitTournament();
            break;
        case EventTourBattleType::BattlePass:
            InitBattlePass();
            break;
        case EventTourBattleType::DailyChallenges:
            InitDailyChallenges();
            break;
        case EventTourBattleType::DailyChallengeSingle:
            ChallengeId = std::move(challengeId);
            InitDailyChallengeSingle();
            break;
    }
}

// The two objects are set to opposite states, so exactly one look shows at a time.
void EventSubMenuButton::SetLook(bool isActive) {
    ui_refs::SetActive(active, isActive);
    ui_refs::SetActive(inactive, !isActive);
    if (engine::Image* back = eventBack.Get())
        back->SetColor(isActive ? activeOutlineColor : inactiveOutlineColor);
}

void EventSubMenuButton::SetTitle(const std::string& text) {
    // Tournament names come from the server: never markup.
    SetText(eventName, engine::RichText::Escape(text));
}

// A locked row can still have a tournament to show, so the lock and the tournament's data are
// handled separately. Too low a level adds the lock and the required rating, then the method goes
// on to the name and countdown.
void EventSubMenuButton::InitTournament() {
    const TournamentManager* manager = Tournaments();
    const TournamentManager::Tournament* tournament = manager ? manager->CurrentTournament() : nullptr;
    const bool levelTooLow = manager && manager->CurrentState() == State::StateLevelTooLow;
    if (levelTooLow) {
        ui_refs::SetActive(lockedContainer, true);
        ui_refs::SetActive(subtitleContainer, true);
        SetText(subtitle, ReachToUnlock(RequiredRating(
                              &Online::Server::Models::GeneralConfig::tournamentRequiredCareerRating)));
    }
    // The rounds must not be empty below, where front() and back() are read.
    if (tournament == nullptr || tournament->rounds.empty()) {
        SetLook(false);
        SetText(eventName, LocalizationManager::Text("BUTTON_TOURNAMENTS"));
        SetText(inactiveTimerText,
                LocalizationManager::Text(levelTooLow ? "COMING_SOON" : "EVENT_NO_ACTIVE_EVENT"));
        // ShowTimer hides its label when a countdown has ended, so the label has to be switched on
        // again for the fixed text.
        if (engine::Label* label = inactiveTimerText.Get()) label->gameObject()->SetActive(true);
        return;
    }
    SetTitle(tournament->name);
    // The padding narrows the window on both sides. With a padding of 60, rounds running from 1000
    // to 5000 would give a countdown to 1060 before the start and to 4940 after it.
    const std::int64_t start = tournament->rounds.front().startDate + TournamentManager::paddingSeconds;
    const std::int64_t end = tournament->rounds.back().endDate - TournamentManager::paddingSeconds;
    const bool ahead = start > TimerUtility::CurrentTs();
    // The active look needs both an open level and a started tournament. A locked but running
    // tournament therefore counts down to its end on the inactive label, since the active one
    // belongs to the other look.
    SetLook(!levelTooLow && !ahead);
    if (ahead)
        ShowTimer(start, "STRING_STARTS_IN", inactiveTimerText.Get());
    else
        ShowTimer(end, "EVENT_PLAY_MATCH_ENDS_IN", (levelTooLow ? inactiveTimerText : activeTimerText).Get());
    if (TournamentWidget* widget = GetComponentInChildren<TournamentWidget>())
        widget->Init(tournament->arenaId);
}

// Looks for the first active mission of this row's group and counts down to the end of its current
// window. The label is hidden when no mission of the group is active.
void EventSubMenuButton::InitBattlePass() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const MissionManager* missions = host ? host->MissionManager() : nullptr;
    SetLook(true);
    if (missions == nullptr) return;
    for (const auto& mission : missions->ActiveMissions()) {
        if (!mission.model || mission.model->group != missionGroup) continue;
        // A pass without a window has no countdown.
        if (mission.recurrentData)
            ShowTimer(TimerUtility::ConvertToTimestamp(mission.recurrentData->currentEndTime),
                      "EVENT_PLAY_MATCH_ENDS_IN", activeTimerText.Get());
        return;
    }
    if (engine::Label* label = activeTimerText.Get()) label->gameObject()->SetActive(false);
}

// A missing manager counts as not enough rating, so the row shows as locked. Each container is set
// either way, which lets a later call unlock the row again.
void EventSubMenuButton::InitDailyChallenges() {
    const DailyChallengesManager* daily = DailyChallengesManager::instance();
    const bool enough = daily && daily->HasEnoughCareerRating();
    ui_refs::SetActive(lockedContainer, !enough);
    ui_refs::SetActive(notificationContainer, enough);
    ui_refs::SetActive(subtitleContainer, !enough);
    SetText(subtitle, enough
                          ? std::string()
                          : ReachToUnlock(RequiredRating(
                                &Online::Server::Models::GeneralConfig::dailyChallengeRequiredCareerRating)));
}

void EventSubMenuButton::InitDailyChallengeSingle() {
    const DailyChallengesManager* daily = DailyChallengesManager::instance();
    const auto challenge = ChallengeId && daily ? daily->GetChallenge(*ChallengeId) : nullptr;
    // An unknown id or a missing manager leaves the button as it was.
    if (!challenge) return;
    const auto& window = challenge->recurrentData;
    // A challenge without a window has nothing to count down to: it reads as closed, like an expired one.
    if (window == nullptr || window->IsCurrentInstanceExpired()) {
        // This path doesn't go through ShowTimer, which would otherwise stop the previous
        // countdown.
        StopRoutine(timer_);
        SetLook(false);
        const std::string id = OpenTextId(challenge->model.get());
        SetText(inactiveTimerText, id.empty() ? std::string() : LocalizationManager::Text(id));
        if (engine::Label* label = inactiveTimerText.Get()) label->gameObject()->SetActive(true);
        return;
    }
    SetLook(true);
    ShowTimer(TimerUtility::ConvertToTimestamp(window->currentEndTime), "EVENT_PLAY_MATCH_ENDS_IN",
              activeTimerText.Get());
}

void EventSubMenuButton::ShowTimer(std::int64_t endTimeSeconds, std::string textId, engine::Label* label) {
    if (label == nullptr) return;
    // The old routine is stopped before the end time is checked, so a past end also ends a
    // countdown that is still running.
    StopRoutine(timer_);
    if (TimerUtility::CurrentTs() >= endTimeSeconds) {
        label->gameObject()->SetActive(false);
        return;
    }
    label->gameObject()->SetActive(true);
    timer_ = StartRoutine(TimerRoutine(endTimeSeconds, std::move(textId), engine::Ref<engine::Label>(label)));
}

// The time left is worked out afresh from the clock on each pass instead of being counted down, so
// late wake-ups don't add up. The label is held as a Ref and looked up again after each wait,
// because it can be destroyed in between; the routine then ends.
engine::Routine EventSubMenuButton::TimerRoutine(std::int64_t endTimeSeconds, std::string textId,
                                                 engine::Ref<engine::Label> label) {
    for (;;) {
        engine::Label* l = label.Get();
        if (l == nullptr) co_return;
        const std::int64_t left = endTimeSeconds - TimerUtility::CurrentTs();
        if (left <= 0) {
            l->gameObject()->SetActive(false);
            co_return;
        }
        // The sheet's countdown texts hold the time as "{0}"; a text without it gets the time after a blank.
        std::string text = LocalizationManager::Text(textId);
        const std::string remaining = TimerUtility::FormatSeconds(left, true);
        if (const auto at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, remaining);
        else
            text += " " + remaining;
        l->SetText(text);
        co_await engine::WaitRealtime{1.0f};
    }
}

void EventSubMenuButton::OnClick() {
    EventSubMenu* subMenu = eventSubMenu.Get();
    switch (eventType) {
        case EventTourBattleType::BattlePass: {
            const GameplayManagerHost* host = GameplayManagerHost::instance();
            const MissionManager* missions = host ? host->MissionManager() : nullptr;
            // The pass may have ended since the row was built, so its group is looked up again at
            // the click, and a popup replaces the sub-menu if nothing is found.
            if (!missions || !missions->GetLastMissionByGroupId(static_cast<std::int32_t>(missionGroup))) {
                if (PopupFactory* popups = PopupFactory::instance())
                    popups->ShowSimpleErrorPopup(
                        LocalizationManager::Text("STRING_EVENT_NO_LONGER_AVAILABLE"), nullptr);
                return;
            }
            // The group is handed over before OpenSubMenu, because opening already runs the menu's
            // Init.
            if (auto* pass = dynamic_cast<BattlePassMenu*>(subMenu)) pass->missionGroup = missionGroup;
            break;
        }
        case EventTourBattleType::DailyChallenges: {
            const DailyChallengesManager* daily = DailyChallengesManager::instance();
            if (!daily || !daily->HasEnoughCareerRating()) return;
            break;
        }
        case EventTourBattleType::DailyChallengeSingle: {
            DailyChallengesManager* daily = DailyChallengesManager::instance();
            // The panel opens only once the manager has accepted the id as the current challenge.
            // This type uses a panel of the main menu, so it returns before the sub-menu code
            // below.
            if (ChallengeId && daily && daily->SetCurrentChallengeById(*ChallengeId))
                if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu())
                    menu->ShowPanel(UIPanel::DailyChallengeSingle);
            return;
        }
        case EventTourBattleType::Tournament:
            break;
    }
    if (subMenu == nullptr) return;
    // InitSubMenu comes second, so it runs after the Init that opening triggers.
    subMenu->OpenSubMenu();
    subMenu->InitSubMenu();
}
