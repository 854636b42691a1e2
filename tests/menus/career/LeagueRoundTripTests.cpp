/*
 * Plays one league match from the league carousel through the end screen and back to a new menu,
 * then checks that the career points of the profile and the carousel agree with the match result.
 * The fixture opens the carousel and waits out its initialisation; the test presses play on the
 * first card and leaves the match to a scripted player object. The menu of the start is held by a
 * reference that must turn empty, which shows that a new menu replaced it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/ScriptedPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "frame/spine/GlobalCallbacks.h"
#include "menus/career/LeaguesMenuCarousel.h"
#include "meta/hub/LeaderboardManager.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"
#include "support/MenuTestSupport.h"

namespace competition_test {
namespace {

using MatchResult = Online::Server::Models::MatchResult;

class LeagueRoundTrip : public menu_test::MenuE2E {
public:
    void SetUp() override {
        withPlainScreens = false;
        MenuE2E::SetUp();
    }
    static LeaguesMenuCarousel* Carousel() {
        return Menu() ? Menu()->GetPanel<LeaguesMenuCarousel>(UIPanel::LeaguesMenuCarousel) : nullptr;
    }
    // Needs a menu to exist. Returns false when the panel is still missing or initialising once
    // the wait gives up.
    bool OpenCarousel() {
        Menu()->ShowPanel(UIPanel::LeaguesMenuCarousel);
        const bool built = RunUntil([&] { return Carousel() && !Carousel()->IsInitRunning(); });
        Settled();
        return built;
    }
};

// The shipped menu, the real loading screen, game scene and end screen: the first league's card is played
// by the scripted player, whose continue brings the menu back; the carousel then shows the points won and
// the leagues they unlock.
TEST_F(LeagueRoundTrip, PlayFromTheCarouselToTheEndScreenAndBack) {
    ReachTheMenu();
    ASSERT_TRUE(OpenCarousel());
    const std::int64_t careerBefore = IOnlineSession::Instance()->GameProfile()->arenaProfile.careerPoints;

    engine::GameObject* autoplay = engine::GameObject::Create("Autoplay");
    // Kept inactive while the component is set up, so the seed and the continue flag are in place
    // before it runs.
    autoplay->SetActive(false);
    auto* player = autoplay->AddComponent<ScriptedPlayer>();
    player->seed = 3;
    player->pressContinueAtEnd = true;
    autoplay->SetActive(true);
    // The match changes scenes, and the player has to outlive those changes to press continue at
    // the end.
    engine::DontDestroyOnLoad(autoplay);
    const engine::Ref<ScriptedPlayer> scripted(player);

    int replies = 0;
    const auto replied = EmptyVoidDelegate::Callback::Keyed(&replies, [&] { ++replies; });
    GlobalCallbacks::OnLeagueGameFinishedAndReceivedResults.Register(replied);

    const auto wallStart = std::chrono::steady_clock::now();
    const int frameStart = engine::Time::frameCount();
    const engine::Ref<MainMenuUIContainer> firstMenu(Menu());
    Carousel()->instantiatedCarouselItems[0]->OnPlayButtonPressed();
    ASSERT_TRUE(RunUntil([&] { return firstMenu && firstMenu->IsOpen(UIPanel::LoadingMatchMenu); }, 120));
    // Through the match and the end screen's continue, back to a new menu.
    const bool back = RunUntil(
        [&] { return replies > 0 && !firstMenu && Menu() && !Menu()->IsShowingStartingPanels(); }, 30000);
    // Comes before the assertion, because a failed ASSERT_TRUE returns at once and the callback
    // would keep pointing at the local counter.
    GlobalCallbacks::OnLeagueGameFinishedAndReceivedResults.Unregister(replied);
    ASSERT_TRUE(back);
    const int frames = engine::Time::frameCount() - frameStart;
    const auto wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart);
    std::printf("[round trip] %d frames, %lld ms wall time\n", frames, static_cast<long long>(wall.count()));
    EXPECT_TRUE(scripted && scripted->continuesTapped == 1);
    Settled();

    const std::shared_ptr<const MatchResult> result = Host()->LeaderboardManager()->lastMatchResult();
    ASSERT_NE(result, nullptr);
    const std::int64_t careerAfter = IOnlineSession::Instance()->GameProfile()->arenaProfile.careerPoints;
    EXPECT_EQ(careerAfter, careerBefore + result->careerPoints);
    ASSERT_TRUE(OpenCarousel());
    EXPECT_EQ(Carousel()->maxCareerPointsTextRef->text(), std::to_string(careerAfter) + " <sprite index=2>");
    const LeagueCarouselItem* second = Carousel()->instantiatedCarouselItems[1].Get();
    // League_2 opens at 30 best career points: after a win (25 + 10) it is unlocked and centred.
    const std::int64_t best = IOnlineSession::Instance()->GameProfile()->arenaProfile.maxCareerPoints;
    // The outcome of the match is not assumed: a best of 29 must leave the second league locked, a
    // best of 30 must open it.
    EXPECT_EQ(second->IsLocked(), best < 30);
    if (best >= 30) {
        EXPECT_EQ(Carousel()->mostAdvancedElement, 1);
    }
    // Nothing else in the test removes the object, since scene changes leave it alone.
    if (scripted) engine::Destroy(scripted->gameObject());
}

}  // namespace
}  // namespace competition_test
