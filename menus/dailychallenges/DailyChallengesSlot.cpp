/*
 * Takes a tier row from its numbers to the opening of the minigame loading screen. BuildOptions
 * turns plays and limits into one options object, Setup keeps it and draws from it, and later
 * steps read the same object, so Setup has to come first. A tap goes through OnPlayButtonClick,
 * Continue and StartGameSequence to OpenLoadingPanel, with a popup or an ad on the way where
 * needed. Callbacks hold a Ref and look the row up again, since it may be gone by then;
 * pendingStarts_ counts the payment waits so that further taps are ignored.
 */
#include "menus/dailychallenges/DailyChallengesSlot.h"

#include <utility>

#include "engine/text/CompositeFormat.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/services/IRewardedAds.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/GenericPopupBehavior.h"
#include "frame/ui/NotEnoughGemsBuyUIPanel.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/UIPanel.h"
#include "match/model/MinigameGameModeData.h"
#include "menus/career/NotEnoughStatsUIPanel.h"
#include "menus/dailychallenges/DailyChallengeStatHelper.h"
#include "menus/home/MainMenuUIContainer.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/LoadoutManager.h"
#include "online/EconomyExtensions.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"

using Online::Server::Models::BundleItemType;
using Online::Server::Models::BundleModel;
using Online::Server::Models::CharacterStatEnum;
using Online::Server::Models::CurrencyValue;
using Online::Server::Models::GameModeType;

namespace {

void SetShown(engine::Component* component, bool shown) {
    if (component) component->gameObject()->SetActive(shown);
}

void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Counts a pending step of the row's start for as long as a routine or a callback holds it, however it ends;
// a count, as the confirmation's wait and the start after it overlap.
class PendingMark {
public:
    PendingMark(int& count, engine::Ref<DailyChallengesSlot> owner) : count_(count), owner_(owner) {
        ++count_;
    }
    // count_ refers to a field of the row, so once the row is destroyed, lowering it would write
    // to freed memory.
    ~PendingMark() {
        if (owner_) --count_;
    }
    // A copy would lower the count a second time without having raised it.
    PendingMark(const PendingMark&) = delete;
    PendingMark& operator=(const PendingMark&) = delete;

private:
    int& count_;
    engine::Ref<DailyChallengesSlot> owner_;
};

}  // namespace

// The win limit is tested before expiry, so a finished tier reads as LimitReached even after its
// window closes. Then the payments come in a fixed order: free, ad, gems. With limits of 1 free, 2
// ad and 3 gem plays, counts of 1, 1 and 0 give PlayRv, counts of 1, 2 and 0 give PlayGems, and
// six wins give LimitReached.
ChallengePlayMode DailyChallengesSlot::ChoosePlayMode(const ChallengePlays& plays, const TierModel& tierModel,
                                                      bool expired) {
    // The first operand is widened so that the whole sum is done in 64 bits and large limits
    // cannot overflow.
    const std::int64_t limit =
        std::int64_t{tierModel.freePlayLimit} + tierModel.gemsPlayLimit + tierModel.rewardedAdPlayLimit;
    if (plays.WinCount >= limit) return ChallengePlayMode::LimitReached;
    if (expired) return ChallengePlayMode::NotOpen;
    if (plays.FreeCount < tierModel.freePlayLimit) return ChallengePlayMode::Play;
    if (plays.RewardedAdCount < tierModel.rewardedAdPlayLimit) return ChallengePlayMode::PlayRv;
    if (plays.GemCount < tierModel.gemsPlayLimit) return ChallengePlayMode::PlayGems;
    return ChallengePlayMode::Play;
}

std::shared_ptr<DailyChallengesSlotOptions> DailyChallengesSlot::BuildOptions(
    const ChallengePlays& plays, DailyChallengeType challengeType, const TierModel& tierModel,
    const std::map<CharacterStatEnum, std::int32_t>& stats, const RecurrentDataInstance* recurrentData) {
    auto options = std::make_shared<DailyChallengesSlotOptions>();
    options->GameType = tierModel.minigameType;
    options->Tier = tierModel.tier;
    options->AllowedShots = tierModel.allowedShots;
    options->TargetScore = tierModel.targetScore;
    options->ChallengeType = challengeType;
    // Need and have are both picked by the same challenge type, so OnPlayButtonClick compares
    // values of one stat.
    options->RequirementNeed =
        DailyChallengeStatHelper::MapChallengeType(challengeType, tierModel.requirements.get());
    options->RequirementHave = DailyChallengeStatHelper::MapCharacterStat(challengeType, stats);
    options->RewardId = tierModel.bundleRewardId;
    // Without a window the challenge cannot be open.
    const bool expired = recurrentData == nullptr || recurrentData->IsCurrentInstanceExpired();
    options->PlayMode = ChoosePlayMode(plays, tierModel, expired);
    options->PlayFreeCurrentTimes = plays.FreeCount;
    options->PlayFreeMaxTimes = tierModel.freePlayLimit;
    options->PlayGemsCost = tierModel.gemsPlayCost;
    return options;
}

// Null options leave the last drawing on screen but make taps and stat updates do nothing. The
// Show methods read _options without testing it, so they may run only after this check.
void DailyChallengesSlot::Setup(std::shared_ptr<DailyChallengesSlotOptions> options) {
    _options = std::move(options);
    if (!_options) return;
    ShowPlayMode();
    ShowTier();
    ShowRequirement();
    ShowReward();
}

// The six tests exclude each other, so at most one control or notice is visible. Hiding the play
// buttons is also what keeps a closed row from starting, as Continue does not test for those
// modes.
void DailyChallengesSlot::ShowPlayMode() {
    const ChallengePlayMode mode = _options->PlayMode;
    SetShown(playButtonFree.Get(), mode == ChallengePlayMode::Play);
    SetShown(playButtonRv.Get(), mode == ChallengePlayMode::PlayRv);
    SetShown(playButtonGems.Get(), mode == ChallengePlayMode::PlayGems);
    SetShown(limitReached.Get(), mode == ChallengePlayMode::LimitReached);
    SetShown(complete.Get(), mode == ChallengePlayMode::Complete);
    SetShown(notOpen.Get(), mode == ChallengePlayMode::NotOpen);
    if (mode == ChallengePlayMode::PlayGems)
        if (engine::Label* cost = gemsPlayCostText.Get())
            cost->SetText(std::to_string(_options->PlayGemsCost));
}

void DailyChallengesSlot::ShowTier() {
    DailyChallengeStatHelper::DrawTier(_options->Tier, bgPattern, nullptr);
    DailyChallengeStatHelper::DrawTier(_options->Tier, tierBg, tierText.Get());
}

void DailyChallengesSlot::ShowRequirement() {
    DailyChallengeStatHelper::DrawRequirement(_options->ChallengeType, _options->RequirementNeed,
                                              _options->RequirementHave, requirementText.Get(),
                                              requirementCountText.Get(), requirementAccuracyIcon.Get(),
                                              requirementCurveIcon.Get(), requirementPowerIcon.Get());
}

void DailyChallengesSlot::ShowReward() {
    RankingRewardDetailsUI* widget = reward.Get();
    if (widget == nullptr) return;
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto bundles = session ? session->BundlesConfig() : nullptr;
    const BundleModel* bundle = nullptr;
    if (bundles) {
        auto found = bundles->bundleModelsDict.find(_options->RewardId);
        if (found != bundles->bundleModelsDict.end()) bundle = &found->second;
    }
    // Without a session, or with a reward id the config does not hold, the widget is hidden, so no
    // reward of an earlier Setup stays on screen.
    widget->gameObject()->SetActive(bundle != nullptr);
    if (bundle == nullptr) return;
    // Two or more items show as a bag, and so does a single item that is itself a bundle; one
    // plain item is shown as it is.
    bool bag = bundle->items.size() > 1;
    for (const auto& item : bundle->items)
        if (item.type == BundleItemType::Bundle) bag = true;
    widget->LoadBundle(bundle, bag ? RankingRewardDetailsUI::DisplayMode::Bag
                                   : RankingRewardDetailsUI::DisplayMode::ExplicitItems);
}

// Changes only the stat owned: the play mode stays, and the next tap compares the new value with
// the need.
void DailyChallengesSlot::RefreshNewStat(int newStatValue) {
    if (!_options) return;
    _options->RequirementHave = newStatValue;
    ShowRequirement();
}

// The count covers this row's own waits. The open panel takes over once they end and, as the menu
// is shared, also blocks the other rows.
bool DailyChallengesSlot::IsStartPending() const {
    if (pendingStarts_ > 0) return true;
    const MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    return menu != nullptr && menu->IsOpen(UIPanel::DailyChallengesLoadingGame);
}

void DailyChallengesSlot::OnPlayButtonClick() {
    if (!_options || IsStartPending()) return;
    // Equal is enough: with a need of 50, having 50 goes straight on and having 49 opens the popup
    // first.
    if (_options->RequirementHave < _options->RequirementNeed) {
        MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
        if (menu == nullptr) return;
        auto popup = std::make_shared<NotEnoughStatsPopupOptions>();
        popup->Tier = _options->Tier;
        popup->ChallengeType = _options->ChallengeType;
        popup->RequirementNeed = _options->RequirementNeed;
        popup->RequirementHave = _options->RequirementHave;
        engine::Ref<DailyChallengesSlot> self(this);
        // This popup does not count as a pending start, so another start may have begun by the
        // time the player agrees; hence the second check. The stat is not compared again.
        popup->yesCallback = [self] {
            if (DailyChallengesSlot* slot = self.Get(); slot && !slot->IsStartPending()) slot->Continue();
        };
        menu->ShowPanel(UIPanel::NotEnoughStatsPopup, popup);
        return;
    }
    Continue();
}

void DailyChallengesSlot::Continue() {
    switch (_options->PlayMode) {
        case ChallengePlayMode::PlayGems: {
            // A shortfall ends this tap at the buy popup. Nothing here resumes the start
            // afterwards, so the player has to tap again.
            const std::int32_t missing = EconomyExtensions::GemsNeeded(_options->PlayGemsCost);
            if (missing > 0) {
                MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
                if (auto* buy = menu ? menu->GetPanel<NotEnoughGemsBuyUIPanel>(UIPanel::NotEnoughGemsBuyPopup)
                                     : nullptr)
                    buy->BareInit(missing);
                return;
            }
            StartGameSequence();
            return;
        }
        case ChallengePlayMode::PlayRv: {
            // The callback may be copied but a PendingMark cannot, so the mark is shared. It ends
            // when the last holder lets go, also if the callback is dropped without being called.
            auto pending =
                std::make_shared<PendingMark>(pendingStarts_, engine::Ref<DailyChallengesSlot>(this));
            engine::Ref<DailyChallengesSlot> self(this);
            IRewardedAds::Watch([self, pending](const WatchRewardedAdResult& result) mutable {
                pending.reset();
                DailyChallengesSlot* slot = self.Get();
                if (slot == nullptr) return;
                if (result.success) {
                    slot->StartGameSequence();
                    return;
                }
                if (PopupFactory* popups = PopupFactory::instance())
                    popups->ShowSimpleErrorPopup(LocalizationManager::Text("AD_NOT_AVAILABLE"), nullptr);
            });
            return;
        }
        default:
            StartGameSequence();
            return;
    }
}

// Only the three game types listed here can start; another one ends the tap without a message.
// Free and ad starts open the loading screen at once, while a gem start first needs the player's
// yes.
void DailyChallengesSlot::StartGameSequence() {
    using MinigameTier = Online::Server::Models::MinigameTier;
    std::shared_ptr<MinigameGameModeData> data;
    const MinigameTier tier = _options->Tier;
    switch (_options->GameType) {
        case GameModeType::Minigame_Targets:
            data = std::make_shared<MinigameTargetsData>(tier);
            break;
        case GameModeType::Minigame_Power:
            data = std::make_shared<MinigamePowerShotData>(tier);
            break;
        case GameModeType::Minigame_GoalSize:
            data = std::make_shared<MinigameCurveShotData>(tier);
            break;
        default:
            return;
    }
    data->totalAllowedShotCount = _options->AllowedShots;
    data->targetScore = _options->TargetScore;
    if (_options->PlayMode != ChallengePlayMode::PlayGems) {
        OpenLoadingPanel(data);
        return;
    }
    PopupFactory* popups = PopupFactory::instance();
    if (popups == nullptr) return;
    const LocalizationManager* texts = LocalizationManager::instance();
    const std::string description = texts ? texts->GetStringF("STRING_REFRESH_WITH_GEMS_DESCR",
                                                              _options->PlayGemsCost, "<sprite index=0>")
                                          : LocalizationManager::Text("STRING_REFRESH_WITH_GEMS_DESCR");
    engine::Ref<DailyChallengesSlot> self(this);
    GenericPopupBehavior* confirm = popups->ShowGenericPlayWithGems(
        LocalizationManager::Text("STRING_REFRESH_WITH_GEMS_TITLE"), description,
        [self, data] {
            if (DailyChallengesSlot* slot = self.Get()) slot->StartRoutine(slot->GemsRoutine(data));
        },
        nullptr);
    if (confirm == nullptr) return;
    confirm->OverrideButtonTexts(std::to_string(_options->PlayGemsCost), "");
    // From here the row counts as pending. The yes callback adds the mark of GemsRoutine, so if
    // the popup is still closing then, the count goes 1, 2, 1, 0.
    StartRoutine(HoldWhileOpen(engine::Ref<GenericPopupBehavior>(confirm)));
}

engine::Routine DailyChallengesSlot::HoldWhileOpen(engine::Ref<GenericPopupBehavior> confirmation) {
    // The confirmation holds the start until it closes, whichever way.
    PendingMark pending(pendingStarts_, engine::Ref<DailyChallengesSlot>(this));
    // A destroyed popup leaves the Ref empty and counts as closed; otherwise the row would stay
    // locked.
    const engine::WaitUntil closed{
        [confirmation] { return !confirmation || confirmation->state() == BasePopup::State::Closed; }};
    co_await closed;
}

engine::Routine DailyChallengesSlot::GemsRoutine(std::shared_ptr<GameModeData> data) {
    PendingMark pending(pendingStarts_, engine::Ref<DailyChallengesSlot>(this));
    CurrencyValue shown;
    shown.id = std::string(CurrenciesConfigExtensions::GemCurrencyId);
    // Only the display is asked to change: a balance of 120 and a cost of 50 show 70. The value
    // lives in the routine's frame, so the pointer passed on stays valid through the wait.
    shown.value = EconomyExtensions::GetCurrency(shown.id) - _options->PlayGemsCost;
    GlobalCallbacks::RequestFakeCurrencyDisplay.NotifyAction(&shown, gemsDisplaySeconds);
    {
        ServerCallSpinner spinner(true);
        co_await engine::WaitSeconds{gemsDisplaySeconds};
    }
    // Opened while the mark is still held, so IsStartPending has no gap between the wait and the
    // open panel.
    OpenLoadingPanel(std::move(data));
}

void DailyChallengesSlot::OpenLoadingPanel(std::shared_ptr<GameModeData> data) {
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    if (menu == nullptr) return;
    auto options = std::make_shared<MinigamesLoadingGameUiPanelOptions>();
    options->gameModeData = std::move(data);
    options->RequirementNeed = _options->RequirementNeed;
    options->RequirementHave = _options->RequirementHave;
    options->Tier = _options->Tier;
    options->AllowedShots = _options->AllowedShots;
    options->TargetScore = _options->TargetScore;
    options->PlayMode = _options->PlayMode;
    menu->ShowPanel(UIPanel::DailyChallengesLoadingGame, options);
}

void DailyChallengesSlot::OnEnable() {
    engine::Ref<DailyChallengesSlot> self(this);
    loadoutListener_.Listen([self] {
        if (DailyChallengesSlot* shown = self.Get()) shown->OnLoadoutChange();
    });
}

void DailyChallengesSlot::OnDisable() {
    loadoutListener_.Stop();
}

void DailyChallengesSlot::OnDestroy() {
    loadoutListener_.Stop();
}

// Takes the stat afresh from the loadout's totals instead of applying a difference, so repeated
// notices do no harm.
void DailyChallengesSlot::OnLoadoutChange() {
    if (!_options) return;
    const ::LoadoutManager* loadout =
        GameplayManagerHost::instance() ? GameplayManagerHost::instance()->LoadoutManager() : nullptr;
    if (loadout == nullptr) return;
    RefreshNewStat(
        DailyChallengeStatHelper::MapCharacterStat(_options->ChallengeType, loadout->GetTotalStats()));
}
