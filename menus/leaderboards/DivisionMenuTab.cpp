/*
 * Runs the division tab: it draws the player's division and cached board and keeps a countdown and
 * a refresh button going. Init draws the looks and raises a spinner, which goes away when a loaded
 * board is drawn or the tab is disabled. While enabled, the tab listens to DivisionUpdatedEvent,
 * and its handler redraws the name and the board from the manager's cache. RefreshLeaderboard only
 * starts the reload and the cool-down; drawing the new board is left to that handler. Each routine
 * has its own handle, so starting it again stops the earlier run.
 */
#include "menus/leaderboards/DivisionMenuTab.h"

#include <string>

#include "frame/localization/LocalizationManager.h"
#include "frame/spine/TimerUtility.h"
#include "frame/ui/PopupFactory.h"
#include "menus/home/MainMenuUIContainer.h"
#include "menus/leaderboards/BoardSupport.h"
#include "meta/competition/DivisionManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "online/IOnlineSession.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/TimerRecords.h"

namespace {

DivisionManager* Divisions() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->DivisionManager() : nullptr;
}

std::int32_t CurrentDivisionId() {
    const DivisionManager* divisions = Divisions();
    return divisions ? divisions->currentDivisionId() : 0;
}

// The end of the division period that runs now, as a time stamp; 0 without a schedule.
std::int64_t PeriodEnd() {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto config = online ? online->GameConfig() : nullptr;
    if (!config) return 0;
    const auto& models = config->recurrentDataConfig.recurrentDataModels;
    // The general config names which recurrent schedule drives the divisions; a name with no
    // entry, or with a null one, counts as no schedule.
    auto it = models.find(config->generalConfig.divisionLeaderboardRecurrentData);
    if (it == models.end() || !it->second) return 0;
    const auto instance = Online::Server::Models::RecurrentDataInstance::LoadRecurrentDataStatic(it->second);
    if (!instance) return 0;
    const auto& model = *it->second;
    engine::DateTime end = instance->currentStartTime;
    using Missions::TimeUnit;
    // The end is the start of the running period plus one duration: a start on 1 March with unit
    // Day and interval 7 ends on 8 March. A unit not listed here leaves the end equal to the
    // start.
    switch (model.durationUnit) {
        case TimeUnit::Minute:
            end = end.AddMinutes(model.durationInterval);
            break;
        case TimeUnit::Hour:
            end = end.AddHours(model.durationInterval);
            break;
        case TimeUnit::Day:
            end = end.AddDays(model.durationInterval);
            break;
        case TimeUnit::Month:
            end = end.AddMonths(model.durationInterval);
            break;
        case TimeUnit::Year:
            end = end.AddYears(model.durationInterval);
            break;
        default:
            break;
    }
    return TimerUtility::ConvertToTimestamp(end);
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// ServerCallSpinner, and the unique_ptr member needs the full type to delete it.
DivisionMenuTab::DivisionMenuTab() = default;
DivisionMenuTab::~DivisionMenuTab() = default;

void DivisionMenuTab::Init() {
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu()) menu->ClosePanel(UIPanel::BottomBar);
    SetDivisionName();
    board_support::ApplyDivisionLooks({divisionIcon, &divisionIconSprites, divisionBg, &divisionBgSprites,
                                       pattern, &patternColours, patternAlpha},
                                      CurrentDivisionId());
    // The spinner must exist before the check below, since HideSpinner releases it at once when
    // the manager has already loaded.
    spinner_ = std::make_unique<ServerCallSpinner>(true);
    // A load that ended before the tab listened is not waited for again: the cached board is drawn now.
    if (const DivisionManager* divisions = Divisions(); divisions && divisions->IsLoaded()) {
        LoadCachedBoard();
        HideSpinner();
    }
}

void DivisionMenuTab::SetDivisionName() {
    if (engine::Label* label = divisionName.Get())
        label->SetText(
            board_support::Localized(board_support::DivisionModelOrEmpty(CurrentDivisionId()).name));
}

void DivisionMenuTab::LoadCachedBoard() {
    const DivisionManager* divisions = Divisions();
    DivisionLeaderboardUI* board = leaderboardUi.Get();
    if (divisions == nullptr || board == nullptr) return;
    board->LoadLeaderboard(divisions->GetCachedLeaderboard(),
                           board_support::DivisionModelOrEmpty(divisions->currentDivisionId()));
}

void DivisionMenuTab::HideSpinner() {
    spinner_.reset();
}

void DivisionMenuTab::OnEnable() {
    StartCooldown();
    if (countdown_.IsRunning()) StopRoutine(countdown_);
    countdown_ = StartRoutine(Countdown());
    // The flag keeps registering and unregistering in pairs, so one update does not call the
    // handler twice.
    if (!listening_) {
        DivisionManager::DivisionUpdatedEvent.Register(
            EmptyVoidDelegate::Callback::Keyed(this, [this] { OnDivisionLeaderboardCacheUpdated(); }));
        listening_ = true;
    }
}

void DivisionMenuTab::OnDisable() {
    if (listening_) {
        // The callback built here has an empty body; what it shares with the registered one is the
        // key, this. Both calls must keep using the same key.
        DivisionManager::DivisionUpdatedEvent.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
        listening_ = false;
    }
    // Closing the menu releases the spinner it may still wait with.
    HideSpinner();
    if (refresh_.IsRunning()) StopRoutine(refresh_);
}

void DivisionMenuTab::OnDivisionLeaderboardCacheUpdated() {
    SetDivisionName();
    LoadCachedBoard();
    HideSpinner();
}

void DivisionMenuTab::RefreshLeaderboard() {
    // Routines run on this behaviour, so a refresh asked for while the tab is hidden is dropped.
    if (!isActiveAndEnabled()) return;
    if (refresh_.IsRunning()) StopRoutine(refresh_);
    refresh_ = StartRoutine(RefreshRoutine());
    StartCooldown();
}

void DivisionMenuTab::ShowAllDivisions() {
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu()) menu->ShowPanel(UIPanel::AllDivisions);
}

void DivisionMenuTab::ClearList() {
    if (DivisionLeaderboardUI* board = leaderboardUi.Get()) board->ClearList();
}

// The spinner is a local of the coroutine, so it lives across the wait for the reload and goes
// when the routine ends. This is separate from spinner_, which Init raises for the first load.
engine::Routine DivisionMenuTab::RefreshRoutine() {
    ServerCallSpinner spinner(true);
    DivisionManager* divisions = Divisions();
    if (divisions == nullptr) co_return;
    auto refreshing = divisions->ForceRefreshDivision();
    co_await refreshing;
    SetDivisionName();
}

// Runs on every enable as well as after a refresh, so with the default of 10 seconds the button is
// also locked for the first 10 seconds after the tab opens. A restart counts from the full time
// again.
void DivisionMenuTab::StartCooldown() {
    if (!refreshButton || !isActiveAndEnabled()) return;
    if (cooldown_.IsRunning()) StopRoutine(cooldown_);
    cooldown_ = StartRoutine(Cooldown());
}

engine::Routine DivisionMenuTab::Cooldown() {
    if (engine::Button* button = refreshButton.Get()) button->SetInteractable(false);
    co_await engine::WaitSeconds{refreshCooldown};
    if (engine::Button* button = refreshButton.Get()) button->SetInteractable(true);
}

engine::Routine DivisionMenuTab::Countdown() {
    // The end is read once, so a schedule that changes while the routine runs shows only after the
    // next enable. Without a schedule it is 0, and the first pass clears the label and stops.
    const std::int64_t end = PeriodEnd();
    while (true) {
        engine::Label* label = endsInText.Get();
        if (label == nullptr) co_return;
        const std::int64_t now = TimerUtility::CurrentTs();
        if (now >= end) {
            label->SetText("");
            co_return;
        }
        std::string text = LocalizationManager::Text("STRING_GENERIC_ENDS_IN");
        const std::string remaining = TimerUtility::FormatSeconds(end - now, true);
        // The placeholder is three characters long, hence the 3; a translation without it is shown
        // unchanged, with no time.
        if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, remaining);
        label->SetText(text);
        co_await engine::WaitSeconds{1.0f};
    }
}
