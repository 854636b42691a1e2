#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "frame/boot/SceneTransitionOwnershipHandler.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/SimplePopupBehaviour.h"
#include "match/ui/MatchPanelOptions.h"
#include "menus/career/LeaguesMenuCarousel.h"
#include "menus/common/AssetsPreLoaderManager.h"
#include "scenes/menus/home/MenuScene.h"
#include "standin/Server.h"
#include "support/BuyPanels.h"
#include "support/MenuTestSupport.h"
#include "support/OpenPopups.h"

namespace competition_test {
namespace {

using engine::GameObject;

// ---- Positions, scale and snap ----

struct ScaleCase {
    std::string name;
    // Signed distance from the scroll position, where 1 is the full way from the first card to the
    // last.
    float distance;
    float scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class CarouselScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// The expected values follow 1 - 0.4 * |distance|, so 0.25 gives 0.9 and 0.5 on either side gives
// 0.8. The scale stops at 0.6, which is reached at distance 1; at 3 the formula alone would give
// -0.2.
TEST_P(CarouselScaleTest, ShrinksWithTheNormalisedDistance) {
    EXPECT_NEAR(LeaguesMenuCarousel::ScaleForDistance(GetParam().distance), GetParam().scale, 1e-5f);
}

// The dead band shows in the result: without it 0.0005 would give 0.9998, which misses 1 by twenty
// times the tolerance.
INSTANTIATE_TEST_SUITE_P(Distances, CarouselScaleTest,
                         ::testing::Values(ScaleCase{"Centred", 0.0f, 1.0f},
                                           ScaleCase{"HalfAway", 0.5f, 0.8f},
                                           ScaleCase{"HalfAwayOnTheLeft", -0.5f, 0.8f},
                                           ScaleCase{"WithinTheDeadBand", 0.0005f, 1.0f},
                                           ScaleCase{"FiveCardsNeighbour", 0.25f, 0.9f},
                                           ScaleCase{"FarAway", 3.0f, 0.6f}),
                         [](const auto& info) { return info.param.name; });

// Cards are spread evenly at index / (count - 1), so three lie at 0, 0.5 and 1. With the strip at
// 0.5 both outer cards are 0.5 away and shrink to 0.8.
TEST(CarouselPositions, ThreeCardsAtTheMiddleScaleEightTenthsOneEightTenths) {
    const float x = 0.5f;
    EXPECT_FLOAT_EQ(LeaguesMenuCarousel::ItemPosition(1, 3), 0.5f);
    EXPECT_NEAR(LeaguesMenuCarousel::ScaleForDistance(x - LeaguesMenuCarousel::ItemPosition(0, 3)), 0.8f,
                1e-5f);
    EXPECT_NEAR(LeaguesMenuCarousel::ScaleForDistance(x - LeaguesMenuCarousel::ItemPosition(1, 3)), 1.0f,
                1e-5f);
    EXPECT_NEAR(LeaguesMenuCarousel::ScaleForDistance(x - LeaguesMenuCarousel::ItemPosition(2, 3)), 0.8f,
                1e-5f);
    // A single card sits at 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(LeaguesMenuCarousel::ItemPosition(0, 1), 0.0f);
}

struct SnapCase {
    std::string name;
    float position;
    int count;
    int target;
};

void PrintTo(const SnapCase& c, std::ostream* os) {
    *os << c.name;
}

class CarouselSnapTest : public ::testing::TestWithParam<SnapCase> {};

// Snapping turns the 0 to 1 position back into an index: 0.7 with three cards is 0.7 * 2 = 1.4,
// which is nearest to card 1.
TEST_P(CarouselSnapTest, GoesToTheNearestCard) {
    EXPECT_EQ(LeaguesMenuCarousel::SnapTarget(GetParam().position, GetParam().count), GetParam().target);
}

// Ties go to the lower card: 0.25 * 2 = 0.5 gives 0 and 0.375 * 4 = 1.5 gives 1, where std::round
// would give 1 and 2. Without cards the answer is 0 as well, so a result of 0 does not prove that
// a card exists.
INSTANTIATE_TEST_SUITE_P(Positions, CarouselSnapTest,
                         ::testing::Values(SnapCase{"Nearest", 0.7f, 3, 1},
                                           SnapCase{"NearTheEnd", 0.9f, 3, 2},
                                           SnapCase{"HalfwayTakesTheLower", 0.25f, 3, 0},
                                           SnapCase{"HalfwayOfFive", 0.375f, 5, 1},
                                           SnapCase{"NoCards", 0.4f, 0, 0}, SnapCase{"OneCard", 0.6f, 1, 0}),
                         [](const auto& info) { return info.param.name; });

// ---- The carousel against the stand-in ----

constexpr const char* kCarouselMenu = "MenuWithCarousel";

// The shipped menu with plain panels for the loading screen and the gold offer, so their openings can be
// read back.
void BuildCarouselMenu(engine::Scene) {
    // The shipped scene has to be built first: the lookup below needs its MenuUI object, and the
    // container's fields are then pointed at the replacements.
    MainMenuUIContainer* container = scenes::BuildMenuScene();
    engine::Transform* panels = GameObject::Find("MenuUI")->transform()->Find("Panels");
    GameObject* loading = scenes::build::Stretched("PlainLoading", panels);
    auto* screen = loading->AddComponent<menu_test::PlainScreen>();
    screen->myPanelType = UIPanel::LoadingMatchMenu;
    screen->container = scenes::build::Stretched("Container", loading->transform());
    // From here the container refers to the plain screen, whose inits and lastOptions record each
    // opening; the gold offer below records the amounts asked for in calls.
    container->loadingMatchMenu = screen;
    GameObject* buy = GameObject::Create("FakeBuy", panels);
    auto* fake = buy->AddComponent<test_support::CoinsPanel>();
    fake->myPanelType = UIPanel::NotEnoughCurrencyBuyPopup;
    container->notEnoughCurrencyBuyPopup = fake;
}

// One league's save as a test sets it: current points, best points, and whether the completion
// reward has been taken.
struct League {
    int points;
    int best;
    bool claimed;
};

class CarouselE2E : public menu_test::MenuE2E {
public:
    // Registering just makes the scene available under its name; OpenCarousel selects it before
    // the launch.
    void SetUp() override {
        MenuE2E::SetUp();
        engine::SceneManager::RegisterScene(kCarouselMenu, BuildCarouselMenu);
    }

    // Career points and best, and the three leagues' saves, in the stand-in's copy of the player.
    void Player(std::int64_t career, std::int64_t best, const std::vector<League>& leagues, int gold = 1250) {
        EditFixture([&](nlohmann::json& gp) {
            gp["ap"]["cp"] = career;
            gp["ap"]["mcp"] = best;
            // A new object replaces the stored leagues, so a list shorter than three leaves the
            // later ones without a save. The LeaguesWithoutSave case relies on this.
            nlohmann::json saves = nlohmann::json::object();
            for (std::size_t i = 0; i < leagues.size(); ++i) {
                // Ids count from 1, so leagues[0] becomes League_1, the league of card 0.
                const std::string id = "League_" + std::to_string(i + 1);
                saves[id] = {{"lid", id},
                             {"lp", leagues[i].points},
                             {"mlp", leagues[i].best},
                             {"crwc", leagues[i].claimed}};
            }
            gp["lp"]["lp_d"] = saves;
            gp["i"]["c_d"]["Currency_Gold"]["v"] = gold;
        });
    }

    // Goes in stages, each building on the one before: the menu scene is loaded, the first scene
    // gone and the host initialised, then the starting panels are over, and then the carousel is
    // shown and its setup awaited. Returns void because the ASSERT macros leave by a plain return.
    void OpenCarousel() {
        scenes::SetMenuSceneName(kCarouselMenu);
        Launch();
        ASSERT_TRUE(RunUntil([&] {
            return Loaded(kCarouselMenu) && !Loaded(scenes::kFirstScene) && Host() && Host()->IsInitialized();
        }));
        ASSERT_TRUE(RunUntil([&] { return !Menu()->IsShowingStartingPanels(); }, 60));
        Settled();
        Menu()->ShowPanel(UIPanel::LeaguesMenuCarousel);
        ASSERT_TRUE(RunUntil([&] { return Carousel() && !Carousel()->IsInitRunning(); }));
        Settled();
    }

    // Null while there is no menu, so a wait can poll it during the launch.
    static LeaguesMenuCarousel* Carousel() {
        return Menu() ? Menu()->GetPanel<LeaguesMenuCarousel>(UIPanel::LeaguesMenuCarousel) : nullptr;
    }
    // Null for an index past the last card, but the carousel itself has to exist.
    static LeagueCarouselItem* Card(std::size_t i) {
        const auto& items = Carousel()->instantiatedCarouselItems;
        return i < items.size() ? items[i].Get() : nullptr;
    }
    std::size_t Hits(const std::string& path) const {
        std::size_t count = 0;
        for (const standin::LoggedRequest& request : server->Requests())
            count += request.path == "/api/v1" + path;
        return count;
    }
    // A missing label reads as empty text, so the comparison fails with a message instead of a
    // crash.
    static std::string Text(const engine::Ref<engine::Label>& label) { return label ? label->text() : ""; }
    // A card without the button counts as not showing it.
    static bool Shown(const engine::Ref<engine::Button>& button) {
        return button && button->gameObject()->activeSelf();
    }
};

enum class CardState { Locked, Claimable, Playable };

// The order matters: a locked card is Locked whatever its reward says, and Playable is what
// remains when neither check applies.
CardState StateOf(const LeagueCarouselItem& card) {
    if (card.IsLocked()) return CardState::Locked;
    return card.ShouldClaimReward() ? CardState::Claimable : CardState::Playable;
}

struct OpeningCase {
    std::string name;
    std::int64_t career;
    std::int64_t best;
    std::vector<League> leagues;
    // Index of the card that has to be centred when the panel opens.
    int opening;
    std::vector<CardState> states;
};

void PrintTo(const OpeningCase& c, std::ostream* os) {
    *os << c.name;
}

class CarouselOpeningTest : public CarouselE2E, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(CarouselOpeningTest, CardsAndTheCardItOpensOn) {
    const OpeningCase& c = GetParam();
    Player(c.career, c.best, c.leagues);
    OpenCarousel();
    // An equal count keeps the index in the loop below within the cards.
    ASSERT_EQ(Carousel()->instantiatedCarouselItems.size(), c.states.size());
    EXPECT_EQ(Carousel()->mostAdvancedElement, c.opening);
    for (std::size_t i = 0; i < c.states.size(); ++i)
        EXPECT_EQ(StateOf(*Card(i)), c.states[i]) << "card " << i;
    // The centred card at full size.
    EXPECT_NEAR(Card(static_cast<std::size_t>(c.opening))->transform()->localScale().x, 1.0f, 1e-4f);
}

const League kFresh{0, 0, false};
// 100 points complete the first league and its reward is not taken yet, so its card is Claimable.
const League kCompleted{100, 100, false};

// The carousel opens on the last unlocked card unless an earlier one has a reward waiting. With a
// best of 200 all three are unlocked, yet it opens on card 0 while League_1 is Claimable and on
// card 2 when nothing is. Unlocking goes by the best: 20 points now with a best of 120 still opens
// the third league, which needs 100.
INSTANTIATE_TEST_SUITE_P(
    Fixture, CarouselOpeningTest,
    ::testing::Values(OpeningCase{"LastUnlocked",
                                  25,
                                  35,
                                  {kFresh, kFresh, kFresh},
                                  1,
                                  {CardState::Playable, CardState::Playable, CardState::Locked}},
                      OpeningCase{"ClaimableEndsTheWalk",
                                  200,
                                  200,
                                  {kCompleted, kFresh, kFresh},
                                  0,
                                  {CardState::Claimable, CardState::Playable, CardState::Playable}},
                      OpeningCase{"OnlyTheFreeLeague",
                                  0,
                                  0,
                                  {kFresh, kFresh, kFresh},
                                  0,
                                  {CardState::Playable, CardState::Locked, CardState::Locked}},
                      OpeningCase{"TheBestCountsNotTheCurrent",
                                  20,
                                  120,
                                  {kFresh, kFresh, kFresh},
                                  2,
                                  {CardState::Playable, CardState::Playable, CardState::Playable}},
                      // Leagues without a save (not played yet) show as fresh.
                      OpeningCase{"LeaguesWithoutSave",
                                  200,
                                  200,
                                  {kFresh},
                                  2,
                                  {CardState::Playable, CardState::Playable, CardState::Playable}}),
    [](const auto& info) { return info.param.name; });

// The third league needs a best of 100, so with 25 its card asks for the missing 75 and shows
// neither button. The first league has no fee, and its card still states it as 0.
TEST_F(CarouselE2E, LockedCardShowsWhatIsMissingAndPlayableTheFee) {
    Player(25, 25, {kFresh, kFresh, kFresh});
    OpenCarousel();
    LeagueCarouselItem* third = Card(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(Text(third->unlockRequireTextRef), "Earn 75<sprite index=2> more to unlock");
    EXPECT_FALSE(Shown(third->playButtonRef));
    EXPECT_FALSE(Shown(third->claimButtonRef));
    EXPECT_EQ(Text(Card(0)->playTextRef), "Entry fee <size=110%>0<sprite index=1>");
    EXPECT_EQ(Text(Card(0)->winValueTextRef), "+10");
    EXPECT_EQ(Text(Card(0)->lossValueTextRef), "-3");
    EXPECT_EQ(Text(Carousel()->maxCareerPointsTextRef), "25 <sprite index=2>");
}

// The second league costs 50 gold, so with 40 owned the offer must be asked for the missing 10,
// not for the whole fee.
TEST_F(CarouselE2E, GoldShortOfTheFeeAsksTheOfferForTheRestAndSendsNothing) {
    Player(40, 40, {kFresh, kFresh, kFresh}, 40);
    OpenCarousel();
    const std::size_t finds = Hits("/game/find-match");
    Card(1)->OnPlayButtonPressed();
    RunSeconds(1.0f);
    auto* buy = Menu()->GetPanel<test_support::CoinsPanel>(UIPanel::NotEnoughCurrencyBuyPopup);
    // The list has one entry for each request to the offer, so this also proves it was asked once.
    EXPECT_EQ(buy->calls, std::vector<int>{10});
    // The fee cannot be paid, so neither a search nor the loading screen may follow.
    EXPECT_EQ(Hits("/game/find-match"), finds);
    EXPECT_TRUE(Panel(UIPanel::LoadingMatchMenu)->inits == 0);
}

TEST_F(CarouselE2E, PlayAsksOneMatchAndOpensTheLoadingScreenWithIt) {
    Player(40, 40, {kFresh, kFresh, kFresh});
    OpenCarousel();
    const std::size_t finds = Hits("/game/find-match");
    Card(1)->OnPlayButtonPressed();
    Card(1)->OnPlayButtonPressed();  // a double tap starts nothing more
    // Checked before any time runs: the press itself marks the card busy and holds the input.
    EXPECT_TRUE(Card(1)->IsBusy());
    EXPECT_TRUE(Menu()->inputBlocker->IsBlocked() || Menu()->inputBlocker->BlockingSourceCount() > 0);
    RunSeconds(0.6f);
    ASSERT_EQ(Panel(UIPanel::LoadingMatchMenu)->inits, 1);
    // The cast gives null when the loading screen was handed options of another type, and the next
    // check reports that.
    auto options =
        std::dynamic_pointer_cast<LoadingMatchMenuOptions>(Panel(UIPanel::LoadingMatchMenu)->lastOptions);
    ASSERT_NE(options, nullptr);
    ASSERT_NE(options->gameModeData, nullptr);
    // Card 1 is the second league, as cards count from 0 and ids from 1.
    EXPECT_EQ(options->gameModeData->LeagueId, std::optional<std::string>("League_2"));
    const engine::Ref<LeagueCarouselItem> card(Card(1));
    // Once the loading screen has taken over, the card has to drop its busy mark, its input block
    // and its spinner, or they would outlast the press.
    EXPECT_FALSE(card->IsBusy());
    EXPECT_EQ(Menu()->inputBlocker->GetBlockCount(card.Get()), 0);
    EXPECT_EQ(SpinnerRequests(), 0);
    ASSERT_TRUE(RunUntil([&] { return Hits("/game/find-match") > finds; }));
    // Runs on after the first request, so a second one caused by the double tap would still be
    // counted.
    Settled(60);
    EXPECT_EQ(Hits("/game/find-match"), finds + 1);
}

TEST_F(CarouselE2E, ARefusedSearchHandsNothingOverAndShowsTheGoldAsOwned) {
    // 70 gold covers the fee of 50, so the press gets as far as the search and leaves 70 - 50 = 20
    // to show.
    Player(40, 40, {kFresh, kFresh, kFresh}, 70);
    OpenCarousel();
    std::vector<int> shown;
    // The amount is copied out on each call and the pointer is not kept. The address of shown is
    // the key of the listener.
    const auto listener = GenericVoidDelegate<Online::Server::Models::CurrencyValue*, float>::Callback::Keyed(
        &shown, [&](Online::Server::Models::CurrencyValue* value, float) { shown.push_back(value->value); });
    GlobalCallbacks::RequestFakeCurrencyDisplay.Register(listener);
    server->SetFault("/api/v1/game/find-match", standin::Fault{});
    const std::size_t finds = Hits("/game/find-match");
    Card(1)->OnPlayButtonPressed();
    // The second display update comes after the refusal, so waiting for the request alone would
    // stop too early.
    ASSERT_TRUE(RunUntil([&] { return Hits("/game/find-match") > finds && shown.size() >= 2; }));
    GlobalCallbacks::RequestFakeCurrencyDisplay.Unregister(listener);
    // Shown paid at the press, then back to what is owned when no match was found.
    EXPECT_EQ(shown, (std::vector<int>{20, 70}));
    const SceneTransitionOwnershipHandler* handOver = SceneTransitionOwnershipHandler::instance();
    ASSERT_NE(handOver, nullptr);
    // Without a match nothing may be left here for a later scene to pick up.
    EXPECT_EQ(handOver->TemporaryOwnershipDuringSceneTransitionGameModeData, nullptr);
}

// Launches by hand because OpenCarousel goes on to show the carousel without waiting for the
// preload to fail.
TEST_F(CarouselE2E, TemplatesThatCouldNotLoadShowTheErrorThenLoadOnTheNextOpening) {
    Player(40, 40, {kFresh, kFresh, kFresh});
    standin::Fault fault;
    fault.count = 0;
    // Set before the launch, since the preloader asks for the bundle while the game starts. This
    // is static content, so the path has no /api/v1 prefix.
    server->SetFault("/static-client/content/bundles/ui_leagues_01.json", fault);
    scenes::SetMenuSceneName(kCarouselMenu);
    Launch();
    // Waiting for LoadFailed ensures that the first opening meets a failed preload and not one
    // still running.
    ASSERT_TRUE(RunUntil([&] {
        const AssetsPreLoaderManager* preloader = AssetsPreLoaderManager::instance();
        return Loaded(kCarouselMenu) && Menu() && !Menu()->IsShowingStartingPanels() && preloader &&
               preloader->LoadFailed();
    }));
    Settled();
    Menu()->ShowPanel(UIPanel::LeaguesMenuCarousel);
    ASSERT_TRUE(RunUntil([&] { return !Carousel()->IsInitRunning(); }));
    Settled();
    // A failed opening shows one popup, leaves the panel closed and without cards, and gives back
    // its spinner.
    EXPECT_EQ(test_support::OpenPopups<SimplePopupBehaviour>().size(), 1u);
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::LeaguesMenuCarousel));
    EXPECT_EQ(SpinnerRequests(), 0);
    EXPECT_TRUE(Carousel()->instantiatedCarouselItems.empty());

    // The game is not launched again: showing the same panel once more has to load the templates
    // and build the cards.
    server->ClearFaults();
    Menu()->ShowPanel(UIPanel::LeaguesMenuCarousel);
    ASSERT_TRUE(RunUntil([&] { return !Carousel()->IsInitRunning(); }));
    Settled();
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::LeaguesMenuCarousel));
    EXPECT_EQ(Carousel()->instantiatedCarouselItems.size(), 3u);
    EXPECT_EQ(SpinnerRequests(), 0);
}

// On a Claimable card the play button claims the completion reward instead of searching for a
// match, and pressing it twice must still send one claim.
TEST_F(CarouselE2E, CompletionRewardClaimedOnceAndTheCardTurnsPlayable) {
    Player(200, 200, {kCompleted, kFresh, kFresh});
    OpenCarousel();
    const std::size_t claims = Hits("/game/claim-league-completion-reward");
    // Guards the setup: on a Playable card the presses below would start a search.
    ASSERT_EQ(StateOf(*Card(0)), CardState::Claimable);
    const engine::Ref<LeagueCarouselItem> card(Card(0));
    card->OnPlayButtonPressed();
    card->OnPlayButtonPressed();
    // The card changes with the reply; the reveal then takes the screen.
    ASSERT_TRUE(RunUntil([&] { return !card || !card->IsBusy(); }));
    ASSERT_TRUE(card);
    // The league is still completed, but with its reward taken ShouldClaimReward is false and the
    // card falls through to Playable.
    EXPECT_EQ(StateOf(*card), CardState::Playable);
    ASSERT_TRUE(card->tabContent->afterClaimedElement);
    EXPECT_TRUE(card->tabContent->afterClaimedElement->activeSelf());
    Settled();
    EXPECT_EQ(Hits("/game/claim-league-completion-reward"), claims + 1);
    // The cached game has to record the claim too, so that the card and the data behind it agree.
    EXPECT_TRUE(CachedGame().leagueProfile.leagueProgressDict.at("League_1").completionRewardClaimed);
    const std::vector<UIPanel> open = Open();
    EXPECT_NE(std::find(open.begin(), open.end(), UIPanel::BagRewardsPopup), open.end());
    EXPECT_EQ(SpinnerRequests(), 0);
}

// Pairs a fault on the claim request with what the card and the cached game must show afterwards.
struct ClaimFaultCase {
    std::string name;
    standin::FaultKind fault;
    CardState state;
    bool claimed;  // the stand-in granted the reward
};

void PrintTo(const ClaimFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class CarouselClaimFaultTest : public CarouselE2E, public ::testing::WithParamInterface<ClaimFaultCase> {};

TEST_P(CarouselClaimFaultTest, TheCardFollowsWhatTheServerDid) {
    Player(200, 200, {kCompleted, kFresh, kFresh});
    OpenCarousel();
    standin::Fault fault;
    fault.kind = GetParam().fault;
    server->SetFault("/api/v1/game/claim-league-completion-reward", fault);
    const engine::Ref<LeagueCarouselItem> card(Card(0));
    card->OnPlayButtonPressed();
    // The busy mark has to clear after a refusal and also after a reply that never arrives.
    ASSERT_TRUE(RunUntil([&] { return !card || !card->IsBusy(); }, 6000));
    ASSERT_TRUE(card);
    // Read as soon as the card is free, so its state has to be right by then and not just after
    // the menu has settled.
    EXPECT_EQ(StateOf(*card), GetParam().state);
    Settled();
    EXPECT_EQ(SpinnerRequests(), 0);
    EXPECT_EQ(CachedGame().leagueProfile.leagueProgressDict.at("League_1").completionRewardClaimed,
              GetParam().claimed);
}

// A refusal leaves things as they were: Claimable and not claimed. When just the reply is lost the
// grant stands, so the card and the cached game both have to end with the reward taken, although
// no answer said so.
INSTANTIATE_TEST_SUITE_P(
    Faults, CarouselClaimFaultTest,
    ::testing::Values(ClaimFaultCase{"Refused", standin::FaultKind::ResultCode, CardState::Claimable, false},
                      ClaimFaultCase{"ReplyLostAfterTheGrant", standin::FaultKind::DropReply,
                                     CardState::Playable, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace competition_test
