/*
 * Fills a league's card from its definition, the player's league save and career points, and
 * carries out what its button stands for. LoadData stores the three records and draws the card,
 * and RefreshButton derives from them whether it is locked, claimable or playable.
 * OnPlayButtonPressed acts on that state by starting one of two routines, a claim or a match
 * start, each of which marks the card busy while it runs. After a granted claim, RefreshData reads
 * the session again and sends the card back through LoadData.
 */
#include "menus/career/LeagueCarouselItem.h"

#include <memory>

#include "engine/text/CompositeFormat.h"
#include "frame/boot/SceneTransitionOwnershipHandler.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/localization/LocalizedText.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/NotEnoughCurrencyBuyUIPanel.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/UiRefs.h"
#include "frame/ui/rewards/IRewardsReveal.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/ui/MatchPanelOptions.h"
#include "menus/common/MenuInputBlock.h"
#include "menus/home/MainMenuUIContainer.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/FTUEManager.h"
#include "online/EconomyExtensions.h"
#include "online/ProfileHelpers/BagsProfileExtensions.h"
#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"
#include "online/models/ProfileRecords.h"
#include "online/session/AzureOnlineManager.h"

using Online::Server::Models::CurrencyRewards;
using Online::Server::Models::CurrencyValue;
using Online::Server::Models::FtueStep;
using Online::Server::Models::GameModeType;

namespace {

// A reference that is not set is skipped, so a card can do without some of its scene parts.
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
    if (T* c = component.Get()) c->gameObject()->SetActive(shown);
}

// Marks a flag for as long as a routine runs, however it ends.
class FlagMark {
public:
    explicit FlagMark(bool& flag, engine::Ref<LeagueCarouselItem> owner) : flag_(flag), owner_(owner) {
        flag_ = true;
    }
    // Runs on a normal end, an early co_return, or when the routine is destroyed half way. The
    // flag is a member of the card, so it may be written only while the card still exists.
    ~FlagMark() {
        if (owner_) flag_ = false;
    }
    FlagMark(const FlagMark&) = delete;
    FlagMark& operator=(const FlagMark&) = delete;

private:
    bool& flag_;
    engine::Ref<LeagueCarouselItem> owner_;
};

// Changes only the displayed gold, not the balance. The value is a local, so the pointer handed
// out is good only during the call.
void ShowGold(std::int32_t value, float seconds) {
    CurrencyValue shown;
    shown.id = std::string(CurrenciesConfigExtensions::GoldCurrencyId);
    shown.value = value;
    GlobalCallbacks::RequestFakeCurrencyDisplay.NotifyAction(&shown, seconds);
}

}  // namespace

using ui_refs::SetText;

void LeagueCarouselItem::LoadData(const ArenaProfile& profile, const LeagueSave& save,
                                  const NewLeaguesDefinition& definition) {
    // Copies are kept because the button state, a later press and RefreshData all work from them
    // after this call.
    careerProfile = profile;
    leagueSave = save;
    leaguesDefinition = definition;
    SetText(titleRef, ToDisplayUpper(LocalizationManager::Text(definition.titleLocaleId)));
    SetText(subtitleRef, ToDisplayUpper(LocalizationManager::Text(definition.subTitleLocaleId)));
    SetText(winValueTextRef, "+" + std::to_string(definition.pointsForWin));
    SetText(lossValueTextRef, "-" + std::to_string(definition.pointsForLoss));
    if (ProgressBar* bar = leagueProgress.Get()) {
        bar->SetValueMin(definition.minPoints);
        bar->SetValueMax(definition.maxPoints);
        // Completion goes by the best points ever reached, so later losses do not undo it. With a
        // maximum of 500, a best of 500 and 460 now, the card shows as completed; with a best of
        // 480 the bar shows the current 460.
        if (save.maxLeaguePoints < definition.maxPoints) {
            SetShown(completedTextRef, false);
            bar->gameObject()->SetActive(true);
            bar->SetValueCurrent(save.leaguePoints, false);
        } else {
            bar->OverrideTextDisplayOption(ProgressBar::TextDisplayOptions::NoText);
            bar->SetValueCurrent(definition.maxPoints, false);
            bar->gameObject()->SetActive(false);
        }
    }
    // Tested again outside the bar's block so that the completed text is also right on a card
    // without a bar.
    if (save.maxLeaguePoints >= definition.maxPoints) {
        SetShown(completedTextRef, true);
        SetText(completedTextRef, engine::Format("{0}<sprite index=2>", definition.maxPoints));
    } else {
        SetShown(completedTextRef, false);
    }
    RefreshButton();
    if (LeagueCarouselTabContent* tabs = tabContent.Get()) tabs->LoadTabs(save, definition);
}

void LeagueCarouselItem::RefreshButton() {
    // The lock also goes by the best career points, so a league once unlocked stays open when
    // points are lost.
    isLocked_ = careerProfile.maxCareerPoints < leaguesDefinition.pointsToUnlock;
    if (isLocked_) {
        // OnPlayButtonPressed looks at this flag before the lock, so a value left over from
        // earlier data would start a claim on a locked card.
        shouldClaimReward_ = false;
        SetShown(claimButtonRef, false);
        SetShown(playButtonRef, false);
        if (engine::Button* play = playButtonRef.Get()) play->SetInteractable(false);
        for (const engine::Ref<engine::GameObject>& go : lockedObjectsList)
            if (go) go->SetActive(true);
        // Counts from the current points, not the best: with 1000 to unlock, a best of 950 and 900
        // now, the card asks for 100 more. Widening to 64 bits first keeps the subtraction from
        // overflowing.
        const std::int64_t missing =
            static_cast<std::int64_t>(leaguesDefinition.pointsToUnlock) - careerProfile.careerPoints;
        const LocalizationManager* texts = LocalizationManager::instance();
        const std::string points = engine::Format("{0}<sprite index=2>", missing);
        SetText(unlockRequireTextRef, texts ? texts->GetStringF("STRING_LEAGUE_UNLOCK_REQUIRED", points)
                                            : LocalizationManager::Text("STRING_LEAGUE_UNLOCK_REQUIRED"));
        return;
    }
    // Claimable needs both the maximum reached at some time and the reward not yet claimed; this
    // takes the play button's place until the claim is recorded.
    shouldClaimReward_ =
        !leagueSave.completionRewardClaimed && leagueSave.maxLeaguePoints >= leaguesDefinition.maxPoints;
    for (const engine::Ref<engine::GameObject>& go : lockedObjectsList)
        if (go) go->SetActive(false);
    if (shouldClaimReward_) {
        SetShown(claimButtonRef, true);
        SetShown(playButtonRef, false);
        SetText(claimTextRef, LocalizationManager::Text("STRING_CLAIM_LEAGUE_COMPLETION_REWARD"));
    } else {
        SetShown(claimButtonRef, false);
        SetShown(playButtonRef, true);
        if (engine::Button* play = playButtonRef.Get()) play->SetInteractable(true);
        SetText(playTextRef, engine::Format(costTextString, LocalizationManager::Text("STRING_ENTRY_FEE"),
                                            leaguesDefinition.goldFee));
    }
}

void LeagueCarouselItem::RefreshData() {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->UserProfile() : nullptr;
    const auto config = online ? online->GameConfig() : nullptr;
    // If any of this is missing, the card keeps what it shows; the same goes for a league that is
    // no longer defined.
    if (!profile || !profile->gameProfile || !config || !config->arenasConfig) return;
    const std::string& id = leaguesDefinition.leagueId;
    const auto& definitions = config->arenasConfig->newLeaguesDefinitionsDict;
    const auto& saves = profile->gameProfile->leagueProfile.leagueProgressDict;
    auto definition = definitions.find(id);
    if (definition == definitions.end()) return;
    auto save = saves.find(id);
    // A league without a save is shown from a default one that carries only its id.
    LeagueSave fresh;
    fresh.leagueId = id;
    LoadData(profile->gameProfile->arenaProfile, save == saves.end() ? fresh : save->second,
             definition->second);
}

void LeagueCarouselItem::OnPlayButtonPressed() {
    // Comes first so that a second tap has no effect at all, not even on the tutorial step below.
    if (IsBusy()) return;
    if (FTUEManager* ftue = FTUEManager::instance())
        ftue->RequestHideAndCompleteStep(FtueStep::StepLeagueShow);
    // The order of the checks matters: a claim costs nothing, so it is settled before the lock and
    // the fee are looked at.
    if (shouldClaimReward_) {
        StartRoutine(ClaimRoutine());
        return;
    }
    if (isLocked_) {
        if (PopupFactory* popups = PopupFactory::instance())
            popups->ShowSimpleErrorPopup("Not enough rating to play league", nullptr);
        return;
    }
    // A positive result is the gold still lacking; the purchase panel opens for that amount and no
    // match starts.
    const std::int32_t missing = EconomyExtensions::GoldNeeded(leaguesDefinition.goldFee);
    if (missing > 0) {
        MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
        if (auto* buy = menu ? menu->GetPanel<NotEnoughCurrencyBuyUIPanel>(UIPanel::NotEnoughCurrencyBuyPopup)
                             : nullptr)
            buy->BareInit(missing);
        return;
    }
    const std::int32_t owned =
        EconomyExtensions::GetCurrency(std::string(CurrenciesConfigExtensions::GoldCurrencyId));
    // Shows the balance as if the fee were paid: with 300 owned and a fee of 50, the top bar goes
    // to 250. If no match is found, the callback in ShowPanelDelayed shows the owned amount again.
    ShowGold(owned - leaguesDefinition.goldFee, feeDisplaySeconds);
    StartRoutine(ShowPanelDelayed(feeDisplaySeconds));
}

// Starts the match first and waits afterwards, so the time the gold display needs is also used for
// the search. The loading screen opens once the wait is over.
engine::Routine LeagueCarouselItem::ShowPanelDelayed(float waitTimeSec) {
    FlagMark pending(startPending_, engine::Ref<LeagueCarouselItem>(this));
    ServerCallSpinner spinner(true);
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    MenuInputBlock block(menu ? menu->inputBlocker.Get() : nullptr, this);

    // Shared because the callback and the loading screen's options both hold it, possibly after
    // this routine has ended.
    auto match = std::make_shared<FreeKicksGameModeData>(GameModeType::FreeKicks, leaguesDefinition.leagueId);
    if (GameplayManagerHost* host = GameplayManagerHost::instance()) {
        // The callback captures the match data but not the card, so it can run after the card is
        // gone. The delay passed along is the wait plus the extra time: 0.5 + 1.3 = 1.8 seconds
        // for a normal press.
        host->StartGameModeAndLoadEnviromentScene(
            match,
            [match] {
                // The host is looked up anew when the callback runs; if there is none by then, the
                // match counts as not found.
                const GameplayManagerHost* h = GameplayManagerHost::instance();
                const bool found = h && h->findMatchEndpointResultStatus() ==
                                            GameplayManagerHost::FindMatchStatus::Completed;
                if (found) {
                    if (SceneTransitionOwnershipHandler* handOver =
                            SceneTransitionOwnershipHandler::instance())
                        handOver->PassGameModeDataOwnershipToGameplayInitializerDuringSceneLoad(match);
                    return;
                }
                // No match, no fee: the top bar shows what is owned again.
                ShowGold(
                    EconomyExtensions::GetCurrency(std::string(CurrenciesConfigExtensions::GoldCurrencyId)),
                    feeDisplaySeconds);
            },
            waitTimeSec + smoothInExtraSeconds);
    }
    if (waitTimeSec > 0.0f) co_await engine::WaitSeconds{waitTimeSec};

    auto options = std::make_shared<LoadingMatchMenuOptions>();
    options->gameModeData = match;
    // Looked up again because the menu pointer taken before the wait may no longer be valid.
    if (MainMenuUIContainer* container = MainMenuUIContainer::Menu())
        container->ShowPanel(UIPanel::LoadingMatchMenu, options);
    spinner.Hide();
    block.Release();
}

// Sends the claim and waits for the answer with the button disabled. Rewards are shown and the
// card reloaded only when the answer holds some.
engine::Routine LeagueCarouselItem::ClaimRoutine() {
    FlagMark running(claimRunning_, engine::Ref<LeagueCarouselItem>(this));
    ServerCallSpinner spinner(true);
    AzureOnlineManager* online = AzureOnlineManager::instance();
    // Leaving here still clears the busy flag through FlagMark, so the card can be pressed again.
    if (online == nullptr) co_return;
    if (engine::Button* claim = claimButtonRef.Get()) claim->SetInteractable(false);
    engine::Task<std::shared_ptr<CurrencyRewards>> claim =
        online->ClaimLeagueCompletionReward(leaguesDefinition.leagueId);
    co_await claim;
    spinner.Hide();
    // Enabled again before the answer is examined, so that a refused claim can be retried.
    if (engine::Button* button = claimButtonRef.Get()) button->SetInteractable(true);
    // The result is read only from a task that succeeded; a failed one becomes null and takes the
    // same way out as a refusal.
    std::shared_ptr<CurrencyRewards> rewards = claim.IsCompletedSuccessfully() ? claim.Result() : nullptr;
    // A refusal was already reported by the session's error handling; the card stays as it was.
    if (!rewards) co_return;
    auto options = std::make_shared<BagRewardsPopupOptions>();
    options->multipleRewards = std::move(rewards);
    options->provenience = BundleProvenience::LeagueReward;
    IRewardsReveal::ShowRewards(options);
    // Comes after the claim so that the save is read anew: if it now marks the reward as claimed,
    // the card turns from claimable to playable.
    RefreshData();
}
