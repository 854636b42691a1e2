/*
 * Init reads the id of the manager's current challenge, and SetupChallenge resolves it into
 * _dailyChallenge, which the info button and the tutorial handler read later. The view is filled
 * from that instance, the player's plays and the loadout totals, with coroutines for the countdown
 * and the delayed bar changes. Hiding one tutorial step requests the next, as long as the panel
 * listens. Once the opening animation ends, pending rewards go either to a reveal popup or to the
 * currency animation. Reset undoes what setup left running or attached.
 */
#include "menus/dailychallenges/DailyChallengeSingleUIPanel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/text/CompositeFormat.h"
#include "frame/coroutines/CoroutineUtils.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "frame/ui/rewards/BagRewardsPopupOptions.h"
#include "frame/ui/rewards/IRewardsReveal.h"
#include "menus/dailychallenges/DailyChallengeStatHelper.h"
#include "menus/dailychallenges/DailyChallengesRulesPopupBehaviour.h"
#include "menus/dailychallenges/DailyChallengesSlot.h"
#include "menus/home/MainMenuUIContainer.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/DailyChallengesManager.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/LoadoutManager.h"
#include "online/ProfileHelpers/BagsProfileExtensions.h"

using DailyChallenges::DailyChallengeType;
using Online::Server::Models::CharacterStatEnum;
using Online::Server::Models::CurrencyRewards;

namespace {

void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// The name goes into the tutorial texts as it stands, without a localization lookup.
const char* TypeName(DailyChallengeType type) {
    switch (type) {
        case DailyChallengeType::Accuracy:
            return "Accuracy";
        case DailyChallengeType::Curve:
            return "Curve";
        case DailyChallengeType::Power:
            return "Power";
    }
    return "";
}

// Without a host or a loadout manager the map is empty, which the stat helper then reads as 0 for
// each stat.
std::map<CharacterStatEnum, std::int32_t> TotalStats() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const ::LoadoutManager* loadout = host ? host->LoadoutManager() : nullptr;
    return loadout ? loadout->GetTotalStats() : std::map<CharacterStatEnum, std::int32_t>{};
}

}  // namespace

// The first limit is widened to 64 bits so the whole sum is computed there and cannot overflow an
// int. Limits of 1, 2 and 3 with 4 wins leave 2; with 7 wins the result is -1, clamped to 0.
int DailyChallengeSingleUIPanel::AttemptsLeft(const TierModel& tier, const ChallengePlays& plays) {
    const std::int64_t left =
        std::int64_t{tier.freePlayLimit} + tier.rewardedAdPlayLimit + tier.gemsPlayLimit - plays.WinCount;
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, INT32_MAX));
}

void DailyChallengeSingleUIPanel::Init(UIPanelOptionsPtr options) {
    // Options that are null or of another type leave the earlier _options in place.
    if (auto own = std::dynamic_pointer_cast<DailyChallengeSingleOptions>(options)) _options = std::move(own);
    DailyChallengesManager* daily = DailyChallengesManager::instance();
    if (daily) daily->CheckExpiredChallenges();
    // Read after the expiry check, so it reflects what that check left. The id is copied because
    // SetupChallenge reassigns CurrentChallenge while still using it.
    const std::string id = daily && daily->CurrentChallenge && daily->CurrentChallenge->model
                               ? daily->CurrentChallenge->model->id
                               : "";
    if (GearSelectorButton* summary = gearSelector.Get()) {
        // The callback captures a Ref, not this, and tests it at each click, so a click that
        // arrives after the panel is gone does nothing.
        engine::Ref<DailyChallengeSingleUIPanel> self(this);
        summary->clickCallback = [self](UIPanel target) {
            if (DailyChallengeSingleUIPanel* panel = self.Get()) panel->OnGearSelectorButtonClick(target);
        };
    }
    SetupChallenge(id);
    StartRoutine(CloseBottomBarDelayed());
    ListenToFtue(true);
}

// The lookup result is written back as the manager's current challenge, null included, so an
// unknown or empty id also clears the current one.
void DailyChallengeSingleUIPanel::SetupChallenge(const std::string& challengeId) {
    DailyChallengesManager* daily = DailyChallengesManager::instance();
    _dailyChallenge = daily ? daily->GetChallenge(challengeId) : nullptr;
    if (daily) daily->CurrentChallenge = _dailyChallenge;
    const bool shown = _dailyChallenge && _dailyChallenge->model;
    // The empty notice and the three sections are exact opposites: either the notice shows or all
    // three sections do.
    if (engine::Label* none = noChallenges.Get()) none->gameObject()->SetActive(!shown);
    SetShown(top.Get(), shown);
    SetShown(middle.Get(), shown);
    SetShown(bottom.Get(), shown);
    if (!shown) return;

    const auto& model = *_dailyChallenge->model;
    const DailyChallengeType type = model.DailyChallengeType;
    SetShown(accuracyBanner.Get(), type == DailyChallengeType::Accuracy);
    SetShown(curveBanner.Get(), type == DailyChallengeType::Curve);
    SetShown(powerBanner.Get(), type == DailyChallengeType::Power);

    const std::map<CharacterStatEnum, std::int32_t> stats = TotalStats();
    // daily cannot be null from here on: a challenge is found only through it, and the method has
    // returned if none was.
    const ChallengePlays plays = daily->GetPlays(model.id);

    if (LocalizedText* title = challengeTitle.Get()) {
        // Power is the fallback for the title and the open text, whereas the banners need an exact
        // match, so an unlisted type would get a power title and no banner.
        title->textId = type == DailyChallengeType::Accuracy ? "STRING_ACCURACY_CHALLENGE_TITLE"
                        : type == DailyChallengeType::Curve  ? "STRING_CURVE_CHALLENGE_TITLE"
                                                             : "STRING_POWER_CHALLENGE_TITLE";
        title->UpdateString();
    }

    // Stopped before a new one can start, since two timers would write to the same label in turn.
    if (countdown_.IsRunning()) StopRoutine(countdown_);
    countdown_ = {};
    const RecurrentDataInstance* window = _dailyChallenge->recurrentData.get();
    if (engine::Label* time = challengeTimeDetails.Get()) {
        // Without a running window there is no end time to count to, so a fixed text for the type
        // is shown and countdown_ stays empty.
        if (window == nullptr || window->IsCurrentInstanceExpired()) {
            time->SetText(
                LocalizationManager::Text(type == DailyChallengeType::Accuracy ? "STRING_OPEN_ACCURACY"
                                          : type == DailyChallengeType::Curve  ? "STRING_OPEN_CURVE"
                                                                               : "STRING_OPEN_POWER"));
        } else {
            countdown_ = StartRoutine(CoroutineUtils::UpdateTimerWithTemplate(
                time, LocalizationManager::Text("STRING_GENERIC_ENDS_IN"), window->currentEndTime, [] {
                    // Looks the manager up when it runs instead of capturing daily, because the
                    // timer can outlast this call.
                    if (DailyChallengesManager* manager = DailyChallengesManager::instance())
                        manager->CheckExpiredChallenges();
                }));
        }
    }

    const auto current = std::find_if(model.Tiers.begin(), model.Tiers.end(), [daily](const TierModel& tier) {
        return tier.tier == daily->CurrentTier;
    });
    // The attempts, the tier rows, the loadout summary and the tutorial step all come after this
    // point. When the manager's current tier is not among the model's tiers, only the banner,
    // title and time are filled in.
    if (current == model.Tiers.end()) return;

    if (engine::Label* attempts = objective.Get()) {
        const LocalizationManager* texts = LocalizationManager::instance();
        // Limits come from the current tier, while the wins are those recorded for the challenge
        // id.
        const int left = AttemptsLeft(*current, plays);
        attempts->SetText(LocalizationManager::FormatNumbersWithLargerSize(
            texts ? texts->GetStringF("STRING_CHALLENGE_OBJECTIVE_ATTEMPTS", left)
                  : LocalizationManager::Text("STRING_CHALLENGE_OBJECTIVE_ATTEMPTS")));
    }

    if (engine::Transform* list = listContainer.Get()) {
        // Rows are added to what the container already holds; Reset is what empties it between
        // showings.
        for (const TierModel& tier : model.Tiers) {
            engine::GameObject* go = engine::Templates::Instantiate(slotPrefab, list);
            DailyChallengesSlot* row = go ? go->GetComponent<DailyChallengesSlot>() : nullptr;
            if (row) SetupSlot(*row, plays, type, tier, stats, window);
        }
    }

    // Run by the panel: the summary is still hidden while the panel sets up.
    if (GearSelectorButton* summary = gearSelector.Get()) StartRoutine(summary->Setup());

    FTUEManager* ftue = FTUEManager::instance();
    // Starts the tutorial chain that OnHideFtueStep carries on. The title is resolved from the
    // textId set above, so this has to follow the title block.
    if (ftue && !ftue->IsStepCompleted(FtueStep::StepDailyChallengeObjective)) {
        const std::string titleText = challengeTitle ? LocalizationManager::Text(challengeTitle->textId) : "";
        const LocalizationManager* texts = LocalizationManager::instance();
        ftue->RequestShowStepWithText(
            FtueStep::StepDailyChallengeObjective,
            texts ? texts->GetStringF("STRING_FTUE_CHALLENGE_OBJECTIVE", titleText, current->targetScore)
                  : LocalizationManager::Text("STRING_FTUE_CHALLENGE_OBJECTIVE"),
            {});
    }
}

void DailyChallengeSingleUIPanel::SetupSlot(DailyChallengesSlot& row, const ChallengePlays& plays,
                                            DailyChallengeType challengeType, const TierModel& tierModel,
                                            const std::map<CharacterStatEnum, std::int32_t>& stats,
                                            const RecurrentDataInstance* recurrentData) {
    row.Setup(DailyChallengesSlot::BuildOptions(plays, challengeType, tierModel, stats, recurrentData));
}

// Moves the tutorial along when a step is hidden: objective, minimum stat, selection, play. The
// not-enough step rejoins the chain where selection does, and both go on to play only if the
// loadout meets the requirement. With a need of 40, a total of 35 requests nothing and a total of
// 40 requests the play step.
void DailyChallengeSingleUIPanel::OnHideFtueStep(FtueStep step) {
    FTUEManager* ftue = FTUEManager::instance();
    if (ftue == nullptr || !_dailyChallenge || !_dailyChallenge->model) return;
    const auto& model = *_dailyChallenge->model;
    // Without tiers there is no requirement to explain.
    if (model.Tiers.empty()) return;
    const DailyChallengeType type = model.DailyChallengeType;
    // The requirement comes from the first tier in the model, not from the manager's current tier.
    const int need = DailyChallengeStatHelper::MapChallengeType(type, model.Tiers.front().requirements.get());
    const int have = DailyChallengeStatHelper::MapCharacterStat(type, TotalStats());
    const std::string name = TypeName(type);
    switch (step) {
        case FtueStep::StepDailyChallengeObjective:
            // The values in braces accompany the text as its arguments, so their order matters:
            // the requirement first, then the type name.
            ftue->RequestShowStepWithText(FtueStep::StepDailyChallengeMinStat,
                                          LocalizationManager::Text("STRING_FTUE_CHALLENGE_MINSTAT"),
                                          {std::to_string(need), name});
            break;
        case FtueStep::StepDailyChallengeMinStat:
            ftue->RequestShowStepWithText(FtueStep::StepDailyChallengeSelection,
                                          LocalizationManager::Text("STRING_FTUE_CHALLENGE_SELECTION"),
                                          {name});
            break;
        case FtueStep::StepDailyChallengeSelection:
        case FtueStep::StepDailyChallengeNotEnough:
            if (have >= need)
                ftue->RequestShowStepWithText(FtueStep::StepDailyChallengePlay,
                                              LocalizationManager::Text("STRING_FTUE_CHALLENGE_PLAY"), {});
            break;
        default:
            break;
    }
}

// Closing, Reset and destruction can all end the listening for one showing; comparing with the
// flag lets them do so in any order, and unregisters once.
void DailyChallengeSingleUIPanel::ListenToFtue(bool listen) {
    if (listen == listeningToFtue_) return;
    if (listen)
        FTUEManager::HideFtueStepEvent.Register<&DailyChallengeSingleUIPanel::OnHideFtueStep>(this);
    else
        FTUEManager::HideFtueStepEvent.Unregister<&DailyChallengeSingleUIPanel::OnHideFtueStep>(this);
    listeningToFtue_ = listen;
}

engine::Routine DailyChallengeSingleUIPanel::CloseBottomBarDelayed() {
    co_await engine::WaitSeconds{barDelaySeconds};
    // The menu is fetched after the wait, since it may have gone while the coroutine was
    // suspended.
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu()) menu->ClosePanel(UIPanel::BottomBar);
}

// Splits pending rewards by content. Anything beyond generic currencies goes to the reveal popup
// from a copy; currencies alone stay in the manager, where ShowPendingRewards has them animated.
void DailyChallengeSingleUIPanel::InAnimationFinished() {
    DailyChallengesManager* daily = DailyChallengesManager::instance();
    if (daily == nullptr || daily->PendingRewards.empty()) return;
    auto rewards = std::make_shared<CurrencyRewards>();
    rewards->currencyRewards = daily->PendingRewards;
    if (!BagsProfileExtensions::ContainsOnlyGenericCurrencies(rewards.get())) {
        // Cleared once the copy is made, so reopening the panel does not reveal the same rewards
        // again.
        daily->PendingRewards.clear();
        // The rewards are passed as a parameter, not captured: parameters are kept in the
        // coroutine's frame, while captures live in the lambda object, a temporary that is gone by
        // the time the coroutine resumes after the wait.
        StartRoutine([](std::shared_ptr<CurrencyRewards> shown) -> engine::Routine {
            co_await engine::EndOfFrame{};
            auto options = std::make_shared<BagRewardsPopupOptions>();
            options->multipleRewards = std::move(shown);
            options->provenience = BundleProvenience::DailyChallenge;
            IRewardsReveal::ShowRewards(std::move(options));
        }(std::move(rewards)));
        return;
    }
    StartRoutine(ShowPendingRewards());
}

// Closes the top bar, reopens it after 0.1 s and waits another 0.1 s before the animation, so the
// currencies start about 0.2 s in, with the bar back on screen. Each singleton is fetched again
// after a wait.
engine::Routine DailyChallengeSingleUIPanel::ShowPendingRewards() {
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu()) menu->ClosePanel(UIPanel::TopBar, true);
    co_await engine::WaitSeconds{barDelaySeconds};
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu())
        menu->ShowPanel(UIPanel::TopBar, nullptr, true);
    co_await engine::WaitSeconds{barDelaySeconds};
    // The currencies fly from the attempts label; without one, no source position is given.
    if (CurrencyAnimationsManager* animations = CurrencyAnimationsManager::instance())
        animations->SetAnimationSource(objective ? std::optional(objective->transform()->position())
                                                 : std::nullopt);
    if (DailyChallengesManager* daily = DailyChallengesManager::instance())
        daily->ShowPendingCurrencyRewards();
}

void DailyChallengeSingleUIPanel::OnPanelAboveClosed(BaseUIPanel* previousPanel) {
    BaseUIPanel::OnPanelAboveClosed(previousPanel);
    // Closed again at once, without the delay Init uses, in case the panel above had brought the
    // bar up.
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu()) menu->ClosePanel(UIPanel::BottomBar);
}

void DailyChallengeSingleUIPanel::OnCloseButtonClick() {
    // Stopped before the base class closes the panel, so a step hidden during closing does not
    // request the next one.
    ListenToFtue(false);
    BaseUIPanel::OnCloseButtonClick();
}

void DailyChallengeSingleUIPanel::Reset() {
    // An intent closes every panel without the close button: the tutorial chain must not outlive the screen.
    ListenToFtue(false);
    if (countdown_.IsRunning()) StopRoutine(countdown_);
    countdown_ = {};
    // Detaches the handler Init installed, so the summary no longer calls into a panel that has
    // been reset.
    if (GearSelectorButton* summary = gearSelector.Get()) summary->clickCallback = nullptr;
    // Goes from the last child to the first, so the remaining indices hold even if destroying a
    // child removes it at once: with three rows the order is 2, 1, 0.
    if (engine::Transform* list = listContainer.Get())
        for (int i = list->childCount() - 1; i >= 0; --i) engine::Destroy(list->GetChild(i)->gameObject());
}

void DailyChallengeSingleUIPanel::OnGearSelectorButtonClick(UIPanel targetPanel) {
    if (targetPanel != UIPanel::CharacterMenu_Character) return;
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu())
        menu->ShowPanel(UIPanel::CharacterMenu_Character);
}

void DailyChallengeSingleUIPanel::OnInfoButtonClick() {
    if (!_dailyChallenge || !_dailyChallenge->model) return;
    auto options = std::make_shared<DailyChallengesRulesPopupOptions>();
    options->dailyChallengeType = _dailyChallenge->model->DailyChallengeType;
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu())
        menu->ShowPanel(UIPanel::DailyChallengesRules, options);
}

void DailyChallengeSingleUIPanel::OnDestroy() {
    // Covers a panel destroyed without being closed or reset; the event must not keep a pointer to
    // it.
    ListenToFtue(false);
    BaseUIPanel::OnDestroy();
}
