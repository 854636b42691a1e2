/*
 * Tests the daily challenge menu on two levels. Parameterised and plain tests feed hand-made
 * values to static helpers that choose the play mode, count attempts left, colour the requirement
 * and number the tier. The fixture tests start the whole menu through Boot, open a challenge, and
 * tap buttons as a player would. Starting a play ends in a recording panel registered as the
 * loading screen, so the options it received are the evidence that a play began. Boot has to come
 * before any other fixture helper, because it brings up the menu and creates the scripted ads and
 * the recording panel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/text/DateTime.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/GenericPopupBehavior.h"
#include "frame/ui/NotEnoughGemsBuyUIPanel.h"
#include "frame/ui/SimplePopupBehaviour.h"
#include "frame/ui/rewards/BundleProvenience.h"
#include "menus/career/NotEnoughStatsUIPanel.h"
#include "menus/character/CharacterMenuPortraitCarouselItem.h"
#include "menus/dailychallenges/DailyChallengeSingleUIPanel.h"
#include "menus/dailychallenges/DailyChallengeStatHelper.h"
#include "menus/dailychallenges/DailyChallengesRulesPopupBehaviour.h"
#include "menus/dailychallenges/DailyChallengesSlot.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/DailyChallengesManager.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/LoadoutManager.h"
#include "minigames/MinigamePanelOptions.h"
#include "minigames/ui/MinigameChallengeTexts.h"
#include "online/IOnlineCaches.h"
#include "support/EconomyTestSupport.h"
#include "support/MenuTestSupport.h"

namespace daily_challenge_screen_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::GameObject;
using Online::Server::Models::ChallengePlays;
using Online::Server::Models::MinigameTier;
using Online::Server::Models::TierModel;

// ---- Play modes and attempts ----

struct ModeCase {
    // Becomes the suffix of the generated test name, so it must be unique within the suite and
    // hold just letters and digits, as gtest requires.
    const char* name;
    ChallengePlays plays;
    bool expired;
    ChallengePlayMode mode;
};

// Carries no state of its own; it exists so that gtest can bind the rows below to the test by
// type.
class PlayModeTest : public ::testing::TestWithParam<ModeCase> {};

// Limits 1 free, 1 ad, 1 gem.
TEST_P(PlayModeTest, FirstRuleThatHolds) {
    // With one play allowed per payment kind the limits add up to 3, which is the win count at
    // which the rows below expect LimitReached.
    const ModeCase& c = GetParam();
    TierModel tier;
    tier.freePlayLimit = 1;
    tier.rewardedAdPlayLimit = 1;
    tier.gemsPlayLimit = 1;
    EXPECT_EQ(DailyChallengesSlot::ChoosePlayMode(c.plays, tier, c.expired), c.mode);
}

// Wins come first here, while AttemptsCase puts its wins after the three limits. All arguments are
// plain ints, so a swapped order compiles without complaint.
ChallengePlays Plays(int wins, int free, int ad, int gems) {
    ChallengePlays plays;
    plays.WinCount = wins;
    plays.FreeCount = free;
    plays.RewardedAdCount = ad;
    plays.GemCount = gems;
    return plays;
}

// The rows pin the order of the rules: wins, then the time window, then free, ad and gems. One win
// with the window over gives NotOpen although the free play is unused, whereas three wins give
// LimitReached even then. With 2 wins and each payment count at its limit of 1, no payment kind is
// left but wins are still below 3, so the result falls back to Play.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlayModeTest,
    ::testing::Values(
        ModeCase{"NoPlaysIsFree", Plays(0, 0, 0, 0), false, ChallengePlayMode::Play},
        ModeCase{"AfterTheFreePlayAnAd", Plays(0, 1, 0, 0), false, ChallengePlayMode::PlayRv},
        ModeCase{"AfterTheAdGems", Plays(0, 1, 1, 0), false, ChallengePlayMode::PlayGems},
        ModeCase{"ThreeWinsWhateverTheCounts", Plays(3, 0, 0, 0), false, ChallengePlayMode::LimitReached},
        ModeCase{"WinsCountBeforeTheWindow", Plays(3, 1, 1, 1), true, ChallengePlayMode::LimitReached},
        ModeCase{"ExpiredBelowTheLimit", Plays(1, 0, 0, 0), true, ChallengePlayMode::NotOpen},
        ModeCase{"AllPaymentsUsedBelowTheWinsIsFreeAgain", Plays(2, 1, 1, 1), false,
                 ChallengePlayMode::Play}),
    [](const auto& info) { return std::string(info.param.name); });

struct AttemptsCase {
    const char* name;
    // The first three are the tier's limits per payment kind, the last is the number of wins taken
    // off their sum.
    int free, ad, gems, wins;
    int left;
};

class AttemptsTest : public ::testing::TestWithParam<AttemptsCase> {};

TEST_P(AttemptsTest, LimitsLessWinsNeverBelowZero) {
    const AttemptsCase& c = GetParam();
    TierModel tier;
    tier.freePlayLimit = c.free;
    tier.rewardedAdPlayLimit = c.ad;
    tier.gemsPlayLimit = c.gems;
    // The used play counts stay at zero, so the result comes from limits and wins alone: 3 + 2 + 1
    // - 4 leaves 2, and 1 + 0 + 0 - 3 would be -2 but is held at 0.
    EXPECT_EQ(DailyChallengeSingleUIPanel::AttemptsLeft(tier, Plays(c.wins, 0, 0, 0)), c.left);
}

INSTANTIATE_TEST_SUITE_P(Tiers, AttemptsTest,
                         ::testing::Values(AttemptsCase{"FourWinsOfSix", 3, 2, 1, 4, 2},
                                           AttemptsCase{"NoWins", 3, 2, 1, 0, 6},
                                           AttemptsCase{"MoreWinsThanLimitsShowsZero", 1, 0, 0, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two calls sit on either side of the boundary: 40 of 45 is red, and exactly 45 of 45 already
// counts as met and turns green.
TEST(RequirementCount, RedBelowTheNeedGreenFromIt) {
    EXPECT_EQ(DailyChallengeStatHelper::RequirementCount(40, 45), "<color=#ff677a>40</color>/45");
    EXPECT_EQ(DailyChallengeStatHelper::RequirementCount(45, 45), "<color=#9dffb1>45</color>/45");
}

TEST(TierNumber, UnknownTierHasNoDecoration) {
    EXPECT_EQ(MinigameChallengeTexts::TierNumber(MinigameTier::Tier3), 3);
    // 35 is cast in to get a value outside the known tiers. The check asks just for a number below
    // 1, so any such result marks a tier without decoration.
    EXPECT_LT(MinigameChallengeTexts::TierNumber(static_cast<MinigameTier>(35)), 1);
}

// ---- The screen against the stand-in ----

// Stands in for the minigame loading screen: records what the row opened it with and starts nothing.
class RecordingLoadingScreen : public BaseUIPanel {
public:
    // The cast yields null when options of another type arrive, yet the entry is still added. The
    // size of the list therefore counts openings, and a test reading an entry relies on the type
    // being right.
    void Init(UIPanelOptionsPtr options) override {
        opened.push_back(std::dynamic_pointer_cast<MinigamesLoadingGameUiPanelOptions>(options));
    }
    std::vector<std::shared_ptr<MinigamesLoadingGameUiPanelOptions>> opened;
};

// The shipped menu of the returning player at 12:01 on a Wednesday, when the fixture's three challenges run
// (accuracy tier 1: 1 free, 2 ad and 3 gem plays for 10 gems, needs 40 accuracy).
class DailyChallengeScreenTest : public menu_test::MenuE2E {
public:
    // The flag is set after the base SetUp and before any test calls Boot, so it is in place by
    // the time ReachHome builds the menu.
    void SetUp() override {
        MenuE2E::SetUp();
        withPlainScreens = false;
    }

    // Clock and fixture edits come before ReachHome so that the menu starts up with them. A failed
    // ASSERT inside this helper returns from the helper alone; the calling test runs on, with ads
    // and loading still unset.
    void Boot() {
        DriveClock(DateTime(2025, 2, 26, 12, 1, 0, DateTimeKind::Utc));
        EditFixture([](nlohmann::json& game) { game["ap"]["mcp"] = 100; });
        ReachHome();
        ASSERT_TRUE(RunUntil([] { return Daily() && Daily()->IsLoaded; }));
        GameObject* go = engine::GameObject::Create("Ads");
        // Keeps the object that holds the scripted ads alive if a scene is changed later in the
        // test.
        engine::DontDestroyOnLoad(go);
        ads = go->AddComponent<economy_test::ScriptedAds>();
        // The loading screen is the test's: a start here goes no further than its options.
        GameObject* screen = scenes::build::Stretched("RecordingLoading", Find("Panels")->transform());
        loading = screen->AddComponent<RecordingLoadingScreen>();
        loading->myPanelType = UIPanel::DailyChallengesLoadingGame;
        loading->isMainScreenPanel = false;
        loading->container = scenes::build::Stretched("Container", screen->transform());
        // Replaces the menu's own reference once type and container are filled in, so that opening
        // or closing DailyChallengesLoadingGame reaches the recording panel.
        Menu()->dailyChallengesLoadingGame = loading.Get();
    }
    // The challenge is selected before the panel is shown, because the screen draws the manager's
    // current challenge. An unknown id fails the ASSERT and leaves the panel unopened.
    void OpenChallenge(const std::string& id) {
        ASSERT_TRUE(Daily()->SetCurrentChallengeById(id));
        Menu()->ShowPanel(UIPanel::DailyChallengeSingle);
        Settled();
    }

    static DailyChallengesManager* Daily() { return DailyChallengesManager::instance(); }
    static DailyChallengeSingleUIPanel* Screen() {
        return Menu()->GetPanel<DailyChallengeSingleUIPanel>(UIPanel::DailyChallengeSingle);
    }
    // Collects the slots among the direct children of the list, in child order, and skips children
    // without that component. The pointers are not owned, so call it again after the list may have
    // been rebuilt instead of keeping an old result.
    static std::vector<DailyChallengesSlot*> Rows() {
        std::vector<DailyChallengesSlot*> rows;
        engine::Transform* list = Screen()->listContainer.Get();
        for (int i = 0; i < list->childCount(); ++i)
            if (auto* row = list->GetChild(i)->gameObject()->GetComponent<DailyChallengesSlot>())
                rows.push_back(row);
        return rows;
    }
    // The row of tier 1 with its play mode and the owned gems set by the test.
    DailyChallengesSlot* FirstRowAs(ChallengePlayMode mode, int gemsOwned = 0) {
        DailyChallengesSlot* row = Rows().front();
        auto options = std::make_shared<DailyChallengesSlotOptions>(*row->options());
        options->PlayMode = mode;
        row->Setup(options);
        CachedGame().inventoryProfile.currenciesDict["Currency_Gems"].value = gemsOwned;
        Settled(2);
        return row;
    }
    // Picks the button that belongs to the row's current mode; modes other than PlayRv and
    // PlayGems use the free button. The mode is read at each call, so a second tap follows
    // whatever the row shows by then.
    void TapPlay(DailyChallengesSlot* row) {
        engine::Button* button =
            row->options()->PlayMode == ChallengePlayMode::PlayRv     ? row->playButtonRv.Get()
            : row->options()->PlayMode == ChallengePlayMode::PlayGems ? row->playButtonGems.Get()
                                                                      : row->playButtonFree.Get();
        Tap(button->gameObject());
        Settled();
    }
    static std::vector<GenericPopupBehavior*> Confirmations() {
        return test_support::OpenPopups<GenericPopupBehavior>();
    }
    // Compares with the localised text instead of a fixed string, so the check holds in whichever
    // language is loaded. Popups without a description are passed over.
    static bool AdErrorShown() {
        for (SimplePopupBehaviour* popup : AllSimplePopups())
            if (popup->description &&
                popup->description->text() == LocalizationManager::Text("AD_NOT_AVAILABLE"))
                return true;
        return false;
    }

    // Both are assigned at the end of Boot. Tests script the ads before tapping a row and read the
    // openings from the panel afterwards.
    engine::Ref<economy_test::ScriptedAds> ads;
    engine::Ref<RecordingLoadingScreen> loading;
};

TEST_F(DailyChallengeScreenTest, ShowsTheChallengeWithOneRowPerTier) {
    Boot();
    OpenChallenge("DC_Accuracy");
    ASSERT_TRUE(Menu()->IsOpen(UIPanel::DailyChallengeSingle));
    EXPECT_TRUE(Screen()->accuracyBanner->activeSelf());
    EXPECT_FALSE(Screen()->curveBanner->activeSelf());
    EXPECT_EQ(Screen()->challengeTitle->textId, "STRING_ACCURACY_CHALLENGE_TITLE");
    // Looks just for the digit 6 somewhere in the sentence, which keeps the check independent of
    // the wording around it.
    EXPECT_NE(Screen()->objective->text().find('6'), std::string::npos) << "1 + 2 + 3 attempts, no wins";
    const std::vector<DailyChallengesSlot*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    const MinigameTier tiers[3] = {MinigameTier::Tier1, MinigameTier::Tier2, MinigameTier::Tier3};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->options()->Tier, tiers[i]);
        EXPECT_EQ(rows[i]->options()->PlayMode, ChallengePlayMode::Play);
        EXPECT_TRUE(rows[i]->playButtonFree->gameObject()->activeSelf());
        EXPECT_FALSE(rows[i]->playButtonGems->gameObject()->activeSelf());
        // tierBg is indexed from zero, so row i, which shows tier i + 1, must have background i
        // switched on.
        EXPECT_TRUE(rows[i]->tierBg[i]->activeSelf());
    }
    EXPECT_EQ(rows[1]->options()->RequirementNeed, 55);
    // The loadout summary and the rows read the same totals.
    const auto stats = GameplayManagerHost::instance()->LoadoutManager()->GetTotalStats();
    const int accuracy =
        DailyChallengeStatHelper::MapCharacterStat(DailyChallenges::DailyChallengeType::Accuracy, stats);
    EXPECT_EQ(rows[0]->options()->RequirementHave, accuracy);
    EXPECT_EQ(Screen()->gearSelector->accuracyText->text(), std::to_string(accuracy));
    EXPECT_FALSE(Screen()->gearSelector->ballSelector->nameLabel->text().empty());
    // The character's portrait, one tile however often the summary is drawn again.
    engine::Transform* portraits = Screen()->gearSelector->portraitContainer.Get();
    // An ASSERT, because the next check reads child 0 and must not run on an empty container.
    ASSERT_EQ(portraits->childCount(), 1);
    EXPECT_NE(portraits->GetChild(0)->gameObject()->GetComponent<CharacterMenuPortraitCarouselItem>(),
              nullptr);
    // Notified twice on purpose: a redraw that added a tile without clearing the old one would
    // leave three here instead of one.
    GameplayManagerHost::instance()->LoadoutManager()->OnLoadoutChange.NotifyAction();
    GameplayManagerHost::instance()->LoadoutManager()->OnLoadoutChange.NotifyAction();
    Settled(2);
    EXPECT_EQ(portraits->childCount(), 1);

    // Closing through an intent's CloseAll leaves no row and no tutorial listener behind.
    Menu()->CloseAllExcept(std::vector<UIPanel>{UIPanel::TopBar});
    Settled();
    EXPECT_TRUE(Rows().empty());
}

TEST_F(DailyChallengeScreenTest, UnknownChallengeShowsNoChallengeOnly) {
    Boot();
    // Clears the selection directly and shows the panel without OpenChallenge, which would select
    // a challenge first.
    Daily()->CurrentChallenge = nullptr;
    Menu()->ShowPanel(UIPanel::DailyChallengeSingle);
    Settled();
    EXPECT_TRUE(Screen()->noChallenges->gameObject()->activeSelf());
    EXPECT_FALSE(Screen()->top->activeSelf());
    EXPECT_TRUE(Rows().empty());
}

TEST_F(DailyChallengeScreenTest, FreePlayOpensTheLoadingScreenOnceWithTheRowsOptions) {
    Boot();
    OpenChallenge("DC_Accuracy");
    DailyChallengesSlot* row = Rows()[1];
    // Tier 2 needs 55, so a stat of 100 keeps the tap from ending in the popup about missing
    // stats, and the play can start.
    row->RefreshNewStat(100);
    TapPlay(row);
    TapPlay(row);  // the loading screen is up: a second tap starts nothing
    ASSERT_EQ(loading->opened.size(), 1u);
    const auto& options = *loading->opened.front();
    EXPECT_EQ(options.PlayMode, ChallengePlayMode::Play);
    EXPECT_EQ(options.Tier, MinigameTier::Tier2);
    EXPECT_EQ(options.RequirementNeed, 55);
    EXPECT_EQ(options.RequirementHave, 100);
    EXPECT_EQ(options.AllowedShots, 7);
    EXPECT_EQ(options.TargetScore, 7);
    // A plain look at data the options still own; the pointer is valid as long as the recorded
    // entry is. The same 7 shots and 7 points are expected in the options and in this model.
    auto* model = dynamic_cast<MinigameTargetsData*>(options.gameModeData.get());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->totalAllowedShotCount, 7);
    EXPECT_EQ(model->targetScore, 7);
}

struct AdCase {
    const char* name;
    // What the scripted ads are told to do: whether an ad can be shown, and whether watching it
    // pays out. The last field is the expected result.
    bool available;
    bool rewards;
    bool started;
};

// Uses WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in that base a second time.
class DailyChallengeAdTest : public DailyChallengeScreenTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(DailyChallengeAdTest, AnAdPaysThePlayOrTellsItIsNotAvailable) {
    const AdCase& c = GetParam();
    Boot();
    OpenChallenge("DC_Accuracy");
    DailyChallengesSlot* row = FirstRowAs(ChallengePlayMode::PlayRv);
    row->RefreshNewStat(100);
    // Scripted before the first tap, since that tap is what asks for the ad.
    ads->rewardedAdAvailable = c.available;
    ads->nextWatchRewards = c.rewards;
    TapPlay(row);
    TapPlay(row);  // while the ad runs
    Settled();
    EXPECT_EQ(loading->opened.size(), c.started ? 1u : 0u);
    if (c.started) {
        EXPECT_EQ(loading->opened.front()->PlayMode, ChallengePlayMode::PlayRv);
    }
    // A cancelled ad shows the same message as a missing one, so the error is expected whenever no
    // play starts.
    EXPECT_EQ(AdErrorShown(), !c.started);
    // An upper bound, not an exact count, because one case has no ad to watch. It still catches a
    // second ad started by the second tap.
    EXPECT_LE(ads->watches, 1);
}

INSTANTIATE_TEST_SUITE_P(Ads, DailyChallengeAdTest,
                         ::testing::Values(AdCase{"Watched", true, true, true},
                                           AdCase{"Cancelled", true, false, false},
                                           AdCase{"NotAvailable", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyChallengeScreenTest, MissingGemsOpenTheGemsOfferForTheShortfall) {
    Boot();
    OpenChallenge("DC_Accuracy");
    DailyChallengesSlot* row = FirstRowAs(ChallengePlayMode::PlayGems, 4);
    row->RefreshNewStat(100);
    EXPECT_EQ(row->gemsPlayCostText->text(), "10");
    TapPlay(row);
    // The offer itself opens once the shop has one for that shortfall.
    EXPECT_EQ(Menu()->GetPanel<NotEnoughGemsBuyUIPanel>(UIPanel::NotEnoughGemsBuyPopup)->AmountNeeded(), 6);
    EXPECT_TRUE(Confirmations().empty());
    EXPECT_TRUE(loading->opened.empty());
}

TEST_F(DailyChallengeScreenTest, EnoughGemsAskFirstThenOpenTheLoadingScreenOnce) {
    Boot();
    OpenChallenge("DC_Accuracy");
    // Owning exactly the price of 10 is enough: the confirmation appears instead of the gems
    // offer.
    DailyChallengesSlot* row = FirstRowAs(ChallengePlayMode::PlayGems, 10);
    row->RefreshNewStat(100);
    TapPlay(row);
    std::vector<GenericPopupBehavior*> asked = Confirmations();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front()->yesTextRef->text(), "10");
    TapPlay(row);  // while the confirmation is up
    EXPECT_EQ(Confirmations().size(), 1u);
    // Tapped without the Settled that TapPlay adds, so the next check sees the moment before the
    // countdown is over. The second of run time after it lets the countdown end and the panel
    // open.
    Tap(asked.front()->yesAction->gameObject());
    EXPECT_TRUE(loading->opened.empty()) << "the top bar counts the gems down first";
    RunSeconds(1.0f);
    ASSERT_EQ(loading->opened.size(), 1u);
    EXPECT_EQ(loading->opened.front()->PlayMode, ChallengePlayMode::PlayGems);
}

TEST_F(DailyChallengeScreenTest, ShortStatWarnsInRedAndYesGoesOn) {
    Boot();
    OpenChallenge("DC_Accuracy");
    DailyChallengesSlot* row = Rows().front();
    // Kept before the stat is overridden, because the end of the test expects the loadout change
    // to bring this value back.
    const int real = row->options()->RequirementHave;
    row->RefreshNewStat(40);
    // Copied after RefreshNewStat, so the copy already holds 40. Raising the need to 45 then
    // leaves the row 5 short, and Setup draws it in red.
    auto options = std::make_shared<DailyChallengesSlotOptions>(*row->options());
    options->RequirementNeed = 45;
    row->Setup(options);
    EXPECT_EQ(row->requirementCountText->text(), "<color=#ff677a>40</color>/45");
    TapPlay(row);
    ASSERT_TRUE(Menu()->IsOpen(UIPanel::NotEnoughStatsPopup));
    auto* popup = Menu()->GetPanel<NotEnoughStatsUIPanel>(UIPanel::NotEnoughStatsPopup);
    EXPECT_EQ(popup->requirementCountText->text(), "<color=#ff677a>40</color>/45");
    EXPECT_TRUE(popup->tierBg[0]->activeSelf());
    EXPECT_TRUE(loading->opened.empty());
    Tap(Find("Panels/NotEnoughStatsPopup/Container/YesButton"));
    Settled();
    ASSERT_EQ(loading->opened.size(), 1u);
    // The warning does not alter the numbers: the play starts with the same short stat of 40 that
    // the popup showed.
    EXPECT_EQ(loading->opened.front()->RequirementHave, 40);

    // A loadout change redraws the count from the loadout, not the mode.
    Menu()->ClosePanel(UIPanel::DailyChallengesLoadingGame, true);
    Settled();
    GameplayManagerHost::instance()->LoadoutManager()->OnLoadoutChange.NotifyAction();
    EXPECT_EQ(row->options()->RequirementHave, real);
    EXPECT_EQ(row->options()->PlayMode, ChallengePlayMode::Play);
}

TEST_F(DailyChallengeScreenTest, RulesShowTheTypesContentAndItsButtonCloses) {
    Boot();
    OpenChallenge("DC_Power");
    Tap(Find("Panels/DailyChallengeSingle/Container/Top/InfoButton"));
    Settled();
    ASSERT_TRUE(Menu()->IsOpen(UIPanel::DailyChallengesRules));
    auto* rules = Menu()->GetPanel<DailyChallengesRulesPopupBehaviour>(UIPanel::DailyChallengesRules);
    ASSERT_NE(rules->contents(), nullptr);
    EXPECT_NE(rules->contents()->transform()->Find("Title"), nullptr);
    // The button is looked up inside the rules content, not in the panel around it, so this also
    // proves that the content's own button is wired to close the popup.
    Tap(rules->contents()->transform()->Find("BackButton")->gameObject());
    Settled();
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::DailyChallengesRules));
    // The panel object is still used after closing; what has to be gone is the content built for
    // the challenge type.
    EXPECT_EQ(rules->contents(), nullptr);
}

struct PendingCase {
    const char* name;
    // Selects which currency the pending reward holds: a character's own currency, or gold. The
    // second flag says whether a reveal is expected for it.
    bool card;
    bool revealed;
};

class DailyChallengePendingTest : public DailyChallengeScreenTest,
                                  public ::testing::WithParamInterface<PendingCase> {};

// The last game's rewards: a character card opens the rewards reveal, coins only fly to the top bar; either
// way they are shown once.
TEST_P(DailyChallengePendingTest, AreShownOnceWhenTheScreenOpens) {
    const PendingCase& c = GetParam();
    Boot();
    // Created before the challenge is opened, so that it is there when the screen handles the
    // pending rewards.
    economy_test::RecordingReveal reveal;
    Online::Server::Models::CurrencyRewardItem item;
    item.bundleId = "Bundle_DailyChallenge_Tier1";
    std::string currency = "Currency_Gold";
    if (c.card) {
        const auto config = IOnlineCaches::Instance()->GameConfig();
        ASSERT_TRUE(config && config->charactersConfig &&
                    !config->charactersConfig->characterModelsDict.empty());
        // Takes the first character of the loaded config instead of naming one, so the test does
        // not depend on a particular character being in it. The ASSERT above guards begin()
        // against an empty map.
        currency = config->charactersConfig->characterModelsDict.begin()->second.currencyId;
    }
    item.currencyValues.push_back({currency, 5});
    // Set before the screen opens, because opening is what consumes the list; a second later it
    // must be empty.
    Daily()->PendingRewards = {item};
    OpenChallenge("DC_Accuracy");
    RunSeconds(1.0f);
    EXPECT_TRUE(Daily()->PendingRewards.empty());
    ASSERT_EQ(reveal.shown.size(), c.revealed ? 1u : 0u);
    if (c.revealed) {
        EXPECT_EQ(reveal.shown.front()->provenience, BundleProvenience::DailyChallenge);
        EXPECT_EQ(reveal.shown.front()->multipleRewards->currencyRewards.front().currencyValues.front().id,
                  currency);
    }
    // Opens the screen a second time with nothing pending. The count must stay at 1 for the card
    // and 0 for coins, which shows that the rewards are not replayed.
    Menu()->ClosePanel(UIPanel::DailyChallengeSingle, true);
    Settled();
    OpenChallenge("DC_Accuracy");
    RunSeconds(1.0f);
    EXPECT_EQ(reveal.shown.size(), c.revealed ? 1u : 0u) << "once";
}

INSTANTIATE_TEST_SUITE_P(Rewards, DailyChallengePendingTest,
                         ::testing::Values(PendingCase{"CharacterCard", true, true},
                                           PendingCase{"Coins", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tutorial chain runs while the screen is open and stops with it, also when an intent closes everything.
TEST_F(DailyChallengeScreenTest, TutorialChainFollowsHiddenStepsOnlyWhileOpen) {
    using Online::Server::Models::FtueStep;
    Boot();
    OpenChallenge("DC_Accuracy");
    FTUEManager* ftue = FTUEManager::instance();
    // Hiding one step is what brings up the next: Objective leads to MinStat, and MinStat leads to
    // Selection.
    FTUEManager::HideFtueStepEvent.NotifyAction(FtueStep::StepDailyChallengeObjective);
    EXPECT_TRUE(ftue->IsStepShown(FtueStep::StepDailyChallengeMinStat));
    FTUEManager::HideFtueStepEvent.NotifyAction(FtueStep::StepDailyChallengeMinStat);
    EXPECT_TRUE(ftue->IsStepShown(FtueStep::StepDailyChallengeSelection));

    Menu()->CloseAllExcept(std::vector<UIPanel>{UIPanel::TopBar});
    Settled();
    // MinStat was already shown in the first half of the test, so it is taken out here; otherwise
    // the last check could not tell that earlier request from a new one.
    ftue->GetStepIfRequestedAndRemove(FtueStep::StepDailyChallengeMinStat);
    FTUEManager::HideFtueStepEvent.NotifyAction(FtueStep::StepDailyChallengeObjective);
    EXPECT_FALSE(ftue->IsStepShown(FtueStep::StepDailyChallengeMinStat)) << "no listener left behind";
}

}  // namespace
}  // namespace daily_challenge_screen_test
