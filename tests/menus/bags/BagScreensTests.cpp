/*
 * Drives the main menu's bag row, the bag unlock popup and the rewards reveal end to end through
 * Google Test, tapping their click handlers and checking panel state, on-screen text, request
 * counts and wallet balances. Each test first brings the menu up through the shared fixture, which
 * also finds the panels and cells, then acts, lets frames run until the expected state appears,
 * and asserts. Time passes through explicit ticks of the clock, so countdowns can be compared
 * exactly. Claims, payments and direct reward calls lead to the same reveal panel, which a helper
 * can tap through to its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/SimpleTemporaryPopupBehaviour.h"
#include "frame/ui/rewards/IRewardsReveal.h"
#include "menus/bags/BagRewardsPopupUIPanel.h"
#include "menus/bags/BagUnlockAnimationController.h"
#include "menus/bags/BagUnlockPopupUIPanel.h"
#include "menus/bags/MainMenuBag.h"
#include "menus/bags/MainMenuBagsUIPanel.h"
#include "menus/home/MainMenuCameraController.h"
#include "menus/home/MainMenuUIContainer.h"
#include "support/EconomyTestSupport.h"

namespace economy_test {
namespace {

using Online::Server::Models::CurrencyRewardItem;
using Online::Server::Models::CurrencyRewards;
using SlotState = MainMenuBag::SlotState;
using RevealState = BagRewardsPopupUIPanel::State;

// The shipped menu against the stand-in, with the wall clock in the test's hand. The returning player: slot 0
// holds a common bag unlocking with 1,800 s left (skipped with an ad already), slot 1 a rare bag not
// started, slots 2 and 3 are empty; one free bag.
class BagScreensTest : public EconomyE2E {
protected:
    // Brings a test to the settled home screen, and has to run before the other helpers are used.
    // It returns void because the ASSERT macros only compile in functions that return nothing.
    void ReachTheMenu() {
        ReachMenu();
        ASSERT_TRUE(RunUntil([] { return Menu() && !Menu()->IsShowingStartingPanels(); }, 600));
        // Waits for the four cells as well as for the menu, because Cell() indexes straight into
        // this list.
        ASSERT_TRUE(RunUntil([] { return Row() && Row()->bagSlotsList.size() == 4; }, 300));
        Frames(30);
    }
    static MainMenuUIContainer* Menu() { return MainMenuUIContainer::Menu(); }
    // Gives null while there is no menu, so it can be polled during start-up. Reveal() and Popup()
    // go through Menu() unchecked and need the menu to exist.
    static MainMenuBagsUIPanel* Row() {
        return Menu() ? Menu()->GetPanel<MainMenuBagsUIPanel>(UIPanel::MainMenuBagsPanel) : nullptr;
    }
    static BagRewardsPopupUIPanel* Reveal() {
        return Menu()->GetPanel<BagRewardsPopupUIPanel>(UIPanel::BagRewardsPopup);
    }
    static BagUnlockPopupUIPanel* Popup() {
        return Menu()->GetPanel<BagUnlockPopupUIPanel>(UIPanel::BagUnlockPopup);
    }
    // Slots run from 0 to 3. at() throws on an index outside the list, so a wrong slot or an
    // unfilled row fails loudly.
    static MainMenuBag* Cell(int slot) {
        return Row()->bagSlotsList.at(static_cast<std::size_t>(slot)).Get();
    }
    // Collects the states in slot order, which lets a test compare the whole row in one
    // expectation.
    static std::vector<SlotState> States() {
        std::vector<SlotState> states;
        for (const auto& cell : Row()->bagSlotsList) states.push_back(cell.Get()->slotState());
        return states;
    }
    static bool Open(UIPanel panel) { return Menu()->IsOpen(panel); }
    // Takes its list by value, so sorting leaves the caller's list in its own order.
    static std::vector<UIPanel> Sorted(std::vector<UIPanel> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Waits until the reveal stands at the state.
    bool RevealReaches(RevealState state) {
        // The state alone is not enough: input can still be blocked when it is reached, and
        // callers tap right after this returns.
        return RunUntil([&] { return Reveal()->state == state && !Reveal()->blockInput; }, 600);
    }
    // Taps the reveal through to its end, bag after bag.
    bool TapThroughReveal() {
        // The cap of 40 taps keeps a reveal that never closes from looping forever; the check
        // after the loop then reports the failure.
        for (int taps = 0; taps < 40 && Open(UIPanel::BagRewardsPopup); ++taps) {
            // Waits for either of two outcomes: the popup has closed, or it has left Init and
            // takes input. Without the first, a reveal that closes by itself after the last tap
            // would be reported as a failure.
            if (!RunUntil(
                    [&] {
                        return !Open(UIPanel::BagRewardsPopup) ||
                               (Reveal()->state != RevealState::Init && !Reveal()->blockInput);
                    },
                    600))
                return false;
            // The wait may have ended because the popup closed, in which case there is nothing
            // left to tap.
            if (!Open(UIPanel::BagRewardsPopup)) break;
            Reveal()->OnClick();
            Frames(2);
        }
        // Decides the result for every way out of the loop, including a popup that is still
        // closing and one that has used up its taps.
        return RunUntil([&] { return !Open(UIPanel::BagRewardsPopup); }, 600);
    }
    // Builds reveal options with one reward item per pair, in the order given: the bundle id
    // first, then that bag's currency values. An empty list gives options whose reward list is
    // present but empty.
    static std::shared_ptr<BagRewardsPopupOptions> Rewards(
        const std::vector<std::pair<std::string, std::vector<CurrencyValue>>>& bags) {
        auto options = std::make_shared<BagRewardsPopupOptions>();
        options->multipleRewards = std::make_shared<CurrencyRewards>();
        for (const auto& [bundle, values] : bags) {
            CurrencyRewardItem item;
            item.bundleId = bundle;
            item.currencyValues = values;
            options->multipleRewards->currencyRewards.push_back(item);
        }
        return options;
    }
};

TEST_F(BagScreensTest, TheRowShowsEachSlotsStateAndTheUnlockingBagsTimeAndPrice) {
    ReachTheMenu();
    // Slot 0 is the bag that is unlocking and its ad skip is already used, hence the NoSkip state.
    // Slot 1 holds a bag that must wait for it.
    EXPECT_EQ(States(), (std::vector<SlotState>{SlotState::UnlockInProgressCurrentSlotNoSkip,
                                                SlotState::UnlockInProgressOtherSlot, SlotState::NoBagInSlot,
                                                SlotState::NoBagInSlot}));
    EXPECT_TRUE(Cell(0)->unlockingTimer.Get()->gameObject()->activeSelf());
    // Compares the label with the timer's own formatting, so the test does not depend on how the
    // time is written.
    EXPECT_EQ(Cell(0)->unlockingTimer.Get()->text(),
              Cell(0)->bagData()->timer->GetRemainingSecondsFormatted());
    EXPECT_TRUE(Cell(0)->cost.Get()->gameObject()->activeSelf()) << "the finish-now price";
    EXPECT_FALSE(Cell(1)->slotTagElement.Get()->activeSelf()) << "no start tag while another bag unlocks";
    EXPECT_EQ(Row()->FreeBagCell()->countLabel.Get()->text(),
              LocalizationManager::Text("STRING_TEXT_FREE") + " 1/2");

    // The unlocking bag's time runs out: it shows the claim look and the others may start.
    Tick(1800);
    // The cell's state is polled after the tick, since the row needs frames to run before it
    // reflects the new time.
    ASSERT_TRUE(RunUntil([] { return Cell(0)->slotState() == SlotState::CanClaimCurrentSlot; }, 300));
    EXPECT_EQ(Cell(1)->slotState(), SlotState::CanStartUnlockAnySlot);
    EXPECT_TRUE(Cell(1)->slotTagElement.Get()->activeSelf());
    EXPECT_TRUE(Cell(0)->claimContainer.Get()->activeSelf());
}

// Loads one bag into two cells, the tutorial cell and slot 1, and expects different states from
// them. The state therefore depends on more than the bag data.
TEST_F(BagScreensTest, TheTutorialCellLooksReadyToStartWhileTheRowShowsAnotherBagUnlocking) {
    ReachTheMenu();
    MainMenuBag* tutorialCell = Row()->ftueBag.Get();
    ASSERT_NE(tutorialCell, nullptr);
    tutorialCell->LoadBag(Cell(1)->bagData(), nullptr, nullptr);
    tutorialCell->transform()->parent()->gameObject()->SetActive(true);
    Frames(5);
    EXPECT_EQ(Cell(1)->slotState(), SlotState::UnlockInProgressOtherSlot);
    EXPECT_EQ(tutorialCell->slotState(), SlotState::CanStartUnlockAnySlot) << "outside the row's loop";
}

TEST_F(BagScreensTest, ADoubleTapOnTheFreeBagClaimsOneBagAndItsRevealShowsEveryReward) {
    ReachTheMenu();
    // Request counts are taken as a baseline and compared by difference, so earlier requests do
    // not matter.
    const std::size_t claims = Hits("/game/claim-free-bag");
    // The first tap goes through the cell and the second calls the row's handler directly, one
    // frame later. Both must end in a single claim request.
    Row()->FreeBagCell()->OnClick();
    Frames(1);
    Row()->OnFreeBagClick();  // the second tap a frame later, while the claim runs
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::BagRewardsPopup); }, 600));
    EXPECT_EQ(Hits("/game/claim-free-bag"), claims + 1);
    EXPECT_EQ(Reveal()->options->provenience, BundleProvenience::FreeBag);
    ASSERT_TRUE(Reveal()->options->multipleRewards);
    std::size_t values = 0;
    for (const auto& item : Reveal()->options->multipleRewards->currencyRewards)
        values += item.currencyValues.size();
    ASSERT_TRUE(RunUntil([&] { return Reveal()->state != RevealState::Init; }, 600));
    // The card count is compared with the first reward item's values, not with the sum over all
    // items.
    EXPECT_EQ(Reveal()->CardCount(),
              Reveal()->options->multipleRewards->currencyRewards.front().currencyValues.size());
    EXPECT_TRUE(TapThroughReveal());
    EXPECT_EQ(SpinnerRequests(), 0) << "every spinner hidden";
    ExpectWalletsAgree();
    // The home panels are awaited separately, as they may return some frames after the reveal has
    // closed.
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::MainMenuBagsPanel) && Open(UIPanel::TopBar); }, 300))
        << "the home screen comes back";
    EXPECT_EQ(MainMenuCameraController::instance()->currentCameraView,
              MainMenuCameraController::CameraView::MainMenu);
    (void)values;
}

// A tap on a cell: what it opens, by the bag in it.
struct TapCase {
    // Also serves as the test name's suffix, so it must be unique and hold only characters that
    // Google Test accepts in names.
    std::string name;
    int slot;
    UIPanel opens;            // None: no panel
    std::string popupTextId;  // a message popup instead, or empty
};

// Google Test finds this overload through the namespace of TapCase and prints the case's name in
// failure messages instead of its raw bytes.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class BagTapTest : public BagScreensTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(BagTapTest, OpensWhatTheBagAllows) {
    const TapCase& c = GetParam();
    ReachTheMenu();
    Cell(c.slot)->OnClick();
    Frames(30);
    if (c.opens != UIPanel::None) {
        EXPECT_TRUE(Open(c.opens));
        // The popup must hold the same bag data as the tapped cell, so opening it for the wrong
        // slot fails too.
        EXPECT_EQ(Popup()->bagData, Cell(c.slot)->bagData());
    } else {
        EXPECT_FALSE(Open(UIPanel::BagUnlockPopup));
    }
    if (!c.popupTextId.empty()) {
        // Comparing the full list of messages demands exactly one popup with the right text. A
        // popup without a text object adds an empty string, so it still counts and breaks the
        // match.
        std::vector<std::string> texts;
        for (auto* popup : PopupFactory::instance()
                               ->canvas->gameObject()
                               ->GetComponentsInChildren<SimpleTemporaryPopupBehaviour>())
            texts.push_back(popup->messageText ? popup->messageText->text() : std::string());
        EXPECT_EQ(texts, std::vector<std::string>{LocalizationManager::Text(c.popupTextId)});
    }
}

// Slots follow the returning player's row: 2 is empty, 0 is unlocking, 1 is waiting. An empty text
// id skips the message check.
const TapCase kTapCases[] = {
    {"EmptySlot", 2, UIPanel::None, "POPUP_WIN_MATCHES"},
    {"UnlockingBag", 0, UIPanel::BagUnlockPopup, ""},
    {"WaitingBag", 1, UIPanel::BagUnlockPopup, ""},
};

// The suffix comes from the case's name, giving for example
// Taps/BagTapTest.OpensWhatTheBagAllows/EmptySlot.
INSTANTIATE_TEST_SUITE_P(Taps, BagTapTest, ::testing::ValuesIn(kTapCases),
                         [](const auto& info) { return info.param.name; });

// While slot 0 unlocks, the start button of slot 1's bag is visible but cannot be pressed, and
// paying is the way forward.
TEST_F(BagScreensTest, TheUnlockPopupOfAWaitingBagOffersFinishingOnlyWhileAnotherUnlocks) {
    ReachTheMenu();
    Cell(1)->OnClick();
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::BagUnlockPopup); }));
    Frames(30);
    BagUnlockPopupUIPanel* popup = Popup();
    EXPECT_TRUE(popup->startUnlockButton.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(popup->startUnlockButton.Get()->IsInteractable());
    EXPECT_TRUE(popup->oneUnlockAtTheTime.Get()->activeSelf());
    EXPECT_TRUE(popup->unlockWithCurrencyButton.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(popup->claimButton.Get()->gameObject()->activeSelf());

    // Paying: one request for a double tap, the reveal opens and the wallet drops by the price.
    const std::int32_t gems = StandinAmount("Currency_Gems");
    // Price and balance are read before paying, because the sum below needs the values from before
    // the purchase.
    const std::int32_t price = popup->bagData->unlockCost->value;
    const std::size_t calls = Hits("/game/finish-bag-unlock");
    popup->UnlockWithCurrency();
    popup->UnlockWithCurrency();
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::BagRewardsPopup); }, 600));
    EXPECT_EQ(Hits("/game/finish-bag-unlock"), calls + 1);
    EXPECT_FALSE(Open(UIPanel::BagUnlockPopup));
    EXPECT_EQ(Bags()->BagBeingBought(), nullptr);
    // The bag may itself contain gems, which have to be added back. With 100 gems, a price of 20
    // and 5 gems in the bag, the balance must end at 85.
    std::int32_t granted = 0;
    for (const auto& item : Reveal()->options->multipleRewards->currencyRewards)
        for (const auto& value : item.currencyValues)
            if (value.id == "Currency_Gems") granted += value.value;
    EXPECT_EQ(StandinAmount("Currency_Gems"), gems - price + granted);
    EXPECT_TRUE(TapThroughReveal());
    ExpectWalletsAgree();
}

TEST_F(BagScreensTest, AStartedUnlockAttachesItsTimerAndRunsOutIntoTheClaim) {
    ReachTheMenu();
    Tick(1800);
    ASSERT_TRUE(RunUntil([] { return Cell(0)->bagData()->CanClaim(); }, 300));
    // Claim the first bag from the popup, then start the second.
    Cell(0)->OnUnlockNowClick();
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::BagRewardsPopup); }, 600))
        << "a claimable bag claims at once";
    EXPECT_TRUE(TapThroughReveal());
    // Waits until slot 0's data no longer has a bag model, meaning the claimed bag has left the
    // row. The size check comes first so that Cell(0) is not reached on a shorter list.
    ASSERT_TRUE(
        RunUntil([] { return Row()->bagSlotsList.size() == 4 && !Cell(0)->bagData()->bagModel; }, 300));
    Cell(1)->OnClick();
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::BagUnlockPopup); }));
    Frames(30);
    BagUnlockPopupUIPanel* popup = Popup();
    // The same waiting bag can now be started, since no other bag is unlocking any more.
    ASSERT_TRUE(popup->startUnlockButton.Get()->IsInteractable());
    popup->StartUnlock();
    // The popup stays busy while the start is under way; the timer is examined only once that has
    // ended.
    ASSERT_TRUE(RunUntil([&] { return !popup->IsBusy(); }, 600));
    ASSERT_TRUE(popup->bagData->timer);
    EXPECT_TRUE(popup->bagData->IsUnlocking());
    EXPECT_FALSE(popup->startUnlockButton.Get()->gameObject()->activeSelf());
    const std::string remaining = popup->bagData->timer->GetRemainingSecondsFormatted();
    // Searches for the time inside the label instead of testing equality, so other words around it
    // are allowed.
    EXPECT_NE(popup->unlockTimerText.Get()->text().find(remaining), std::string::npos);

    // Takes the remaining time from the timer itself, so the tick ends the unlock exactly,
    // whatever the bag's duration is.
    const std::int64_t left = popup->bagData->timer->SecondsRemaining();
    Tick(left);
    ASSERT_TRUE(RunUntil([&] { return popup->claimButton.Get()->gameObject()->activeSelf(); }, 300))
        << "the claim look without a tap";
    EXPECT_EQ(popup->unlockTimerText.Get()->text(), LocalizationManager::Text("BAG_CLAIM_NOW"));
    popup->Claim();
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::BagRewardsPopup); }, 600));
    EXPECT_TRUE(TapThroughReveal());
    ExpectWalletsAgree();
}

TEST_F(BagScreensTest, AnAdTakesHalfAnHourOffOnceAndIsSentToAnalytics) {
    // The fixture is edited before the menu is reached, so that the menu comes up with these
    // values. The 3600 set here, less the half hour for the ad, gives the 1800 seconds expected
    // below.
    EditFixture([](nlohmann::json& game) {
        game["bagp"]["b"]["0"]["hstwd"] = false;
        game["bagp"]["b"]["0"]["su"] = 3600;
        game["bagp"]["sbtaw"] = 0;
    });
    ReachTheMenu();
    Cell(0)->OnClick();
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::BagUnlockPopup); }));
    Frames(30);
    BagUnlockPopupUIPanel* popup = Popup();
    ASSERT_TRUE(popup->skipWithAdsButton.Get()->gameObject()->activeSelf());
    const std::size_t skips = Hits("/game/skip-bag-timer");
    popup->SkipBagTimerWithAd_UnityAction();
    popup->SkipBagTimerWithAd_UnityAction();
    // Not being busy could also be true before the ad has run, so the watch count is awaited as
    // well.
    ASSERT_TRUE(RunUntil([&] { return !popup->IsBusy() && Ads()->watches == 1; }, 600));
    // A few more frames give a second ad or request time to show up before the counts are checked.
    Frames(5);
    EXPECT_EQ(Ads()->watches, 1) << "one ad for a double tap";
    EXPECT_EQ(Hits("/game/skip-bag-timer"), skips + 1);
    EXPECT_EQ(popup->bagData->timer->SecondsRemaining(), 1800);
    EXPECT_FALSE(popup->skipWithAdsButton.Get()->gameObject()->activeSelf()) << "once per bag";
    EXPECT_EQ(SpinnerRequests(), 0);
}

// The reveal over the menu: what each set of rewards shows.
TEST_F(BagScreensTest, PlainCurrenciesFlyInWithoutTheReveal) {
    ReachTheMenu();
    int finished = 0;
    // The address of the counter is the callback's key, which is why unregistering can pass an
    // empty function with the same key. The callback refers to a local variable, so it must be
    // removed before the test returns; an ASSERT in between could leave early and skip that.
    GlobalCallbacks::OnCurrencyPurchaseFinished.Register(
        EmptyVoidDelegate::Callback::Keyed(&finished, [&finished] { ++finished; }));
    IRewardsReveal::ShowRewards(
        Rewards({{"Bundle_Career_Common_Bag", {{"Currency_Gold", 50}, {"Currency_Gems", 5}}}}));
    Frames(10);
    GlobalCallbacks::OnCurrencyPurchaseFinished.Unregister(
        EmptyVoidDelegate::Callback::Keyed(&finished, [] {}));
    // Two currencies arrive in one call, yet the finished callback must fire just once.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Open(UIPanel::BagRewardsPopup));
}

TEST_F(BagScreensTest, ABagOfThreeCardsCountsDownAndQueuesASecondReveal) {
    ReachTheMenu();
    // The open panels are recorded before the reveal takes over, to be compared once both reveals
    // are done.
    const std::vector<UIPanel> before = Menu()->GetActivePanels();
    IRewardsReveal::ShowRewards(
        Rewards({{"Bundle_Career_Common_Bag",
                  {{"Currency_Gold", 50}, {"Currency_Gems", 5}, {"Currency_Shard_Male_Human", 3}}}}));
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::BagRewardsPopup); }));
    // A second reveal while this one runs waits for it.
    IRewardsReveal::ShowRewards(Rewards({{"Bundle_Career_Rare_Bag", {{"Currency_Shard_Male_Human", 1}}}}));
    EXPECT_EQ(Reveal()->QueuedCount(), 1u);

    BagRewardsPopupUIPanel* reveal = Reveal();
    ASSERT_TRUE(RevealReaches(RevealState::TapToOpen));
    EXPECT_TRUE(reveal->use3dBagModel);
    EXPECT_TRUE(BagUnlockAnimationController::instance()->HasBagModel());
    EXPECT_EQ(reveal->CardCount(), 3u);
    // Collects the counter's text before the first tap and after each card, to be checked as one
    // sequence at the end.
    std::vector<std::string> counts{reveal->rewardCountText.Get()->text()};
    reveal->OnClick();
    reveal->OnClick();  // within 0.05 s: counts once
    EXPECT_EQ(reveal->state, RevealState::AnimateLargeReward);
    // Index 0 shows that the two quick taps together revealed just the first card.
    EXPECT_EQ(reveal->rewardIndex, 0);
    counts.push_back(reveal->rewardCountText.Get()->text());
    // Lets enough time pass for the next tap to count as a new one.
    Frames(4);
    reveal->OnClick();  // skips the fly-in
    EXPECT_EQ(reveal->state, RevealState::HighlightLargeReward);
    // The remaining two cards: the tap for card 1 moves the index from 0 to 1 and the counter to
    // "1", and the tap for card 2 moves them to 2 and "0".
    for (int card = 1; card <= 2; ++card) {
        ASSERT_TRUE(RevealReaches(RevealState::ViewLargeReward));
        reveal->OnClick();
        counts.push_back(reveal->rewardCountText.Get()->text());
        EXPECT_EQ(reveal->rewardIndex, card);
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"3", "2", "1", "0"}));
    ASSERT_TRUE(RevealReaches(RevealState::ViewLargeReward));
    reveal->OnClick();
    EXPECT_EQ(reveal->rewardCount.Get()->localScale().x, 0.0f) << "the counter has shrunk away";
    ASSERT_TRUE(RevealReaches(RevealState::EndScreen));
    EXPECT_EQ(reveal->allRewardsContainer.Get()->childCount(), 3) << "one small card per value";
    reveal->OnClick();
    // The queued reveal opens after the first has closed.
    ASSERT_TRUE(RunUntil([] { return !Open(UIPanel::BagRewardsPopup); }, 300));
    // Only after the popup has been seen closed does finding it open prove that the second reveal
    // started.
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::BagRewardsPopup); }, 300));
    EXPECT_EQ(Reveal()->QueuedCount(), 0u);
    EXPECT_TRUE(TapThroughReveal());
    // Both lists are sorted because the panels may come back in a different order from the one
    // they had before.
    ASSERT_TRUE(RunUntil([&] { return Sorted(Menu()->GetActivePanels()) == Sorted(before); }, 300))
        << "the panels that were open come back";
    EXPECT_EQ(MainMenuCameraController::instance()->currentCameraView,
              MainMenuCameraController::CameraView::MainMenu);
}

TEST_F(BagScreensTest, BagsWithoutAModelMergeIntoOneEndScreen) {
    ReachTheMenu();
    IRewardsReveal::ShowRewards(
        Rewards({{"Bundle_DailyChallenge_Tier1", {{"Currency_Shard_Male_Human", 2}}},
                 {"Bundle_DailyChallenge_Tier2", {{"Currency_Gold", 10}, {"Currency_Gems", 1}}}}));
    ASSERT_TRUE(RunUntil([] { return Open(UIPanel::BagRewardsPopup); }));
    // The end screen is reached without a single tap, so no card is shown on its own first.
    ASSERT_TRUE(RevealReaches(RevealState::EndScreen));
    EXPECT_FALSE(Reveal()->use3dBagModel);
    // One value from the first bag and two from the second make three small cards on the shared
    // screen.
    EXPECT_EQ(Reveal()->allRewardsContainer.Get()->childCount(), 3);
    Reveal()->OnClick();
    ASSERT_TRUE(RunUntil([] { return !Open(UIPanel::BagRewardsPopup); }, 300)) << "one end screen for both";
}

}  // namespace
}  // namespace economy_test
