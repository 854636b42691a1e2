/*
 * Runs one long scenario in which each stage feeds the next. The career points read at the menu
 * are the baseline, the shared match object gathers the server's match id and later the finished
 * state, and a counter raised by a global callback tells when the result has come back. Progress
 * is made by polling with RunUntil, so the stages depend on this order, and a failed ASSERT ends
 * the test on the spot.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/ScriptedPlayer.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/boot/SceneTransitionOwnershipHandler.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/model/FreeKicksGameModeData.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/hub/LeaderboardManager.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"
#include "support/MenuTestSupport.h"

namespace menu_test {
namespace {

using GameModeType = Online::Server::Models::GameModeType;
using MatchResult = Online::Server::Models::MatchResult;

class FreeKickMatchE2E : public MenuE2E {};

// From the menu, against the stand-in: the match-making, the real game scene played to its end by the
// scripted player, the result the stand-in accepts, and the profile cache that follows it.
TEST_F(FreeKickMatchE2E, ALeagueMatchIsFoundPlayedReportedAndTheProfileFollows) {
    ReachTheMenu();
    const auto profileBefore = IOnlineSession::Instance()->UserProfile();
    ASSERT_TRUE(profileBefore && profileBefore->gameProfile);
    // Copied out as a number, so the baseline stays put whatever later happens to the cached
    // profile.
    const std::int64_t careerBefore = profileBefore->gameProfile->arenaProfile.careerPoints;

    engine::GameObject* autoplay = engine::GameObject::Create("Autoplay");
    // Inactive while the component is added, so the seed is in place before the player can start.
    autoplay->SetActive(false);
    auto* player = autoplay->AddComponent<ScriptedPlayer>();
    player->seed = 3;
    autoplay->SetActive(true);
    // The menu scene is unloaded further down; without this the player would go with it. That is
    // also why the test destroys the object itself at the end.
    engine::DontDestroyOnLoad(autoplay);

    int replies = 0;
    const auto replied = EmptyVoidDelegate::Callback::Keyed(&replies, [&] { ++replies; });
    // Registered before match-making starts, so no reply can slip past the counter.
    GlobalCallbacks::OnLeagueGameFinishedAndReceivedResults.Register(replied);

    auto match = std::make_shared<FreeKicksGameModeData>(GameModeType::FreeKicks, std::string("League_1"));
    bool found = false;
    // The callback hands the match to the scene's initializer, while the test keeps its own
    // shared_ptr to question the same object after play.
    Host()->StartGameModeAndLoadEnviromentScene(
        match,
        [match, &found] {
            found = true;
            SceneTransitionOwnershipHandler::instance()
                ->PassGameModeDataOwnershipToGameplayInitializerDuringSceneLoad(match);
        },
        0.0f);
    ASSERT_TRUE(RunUntil([&] { return found; }));
    ASSERT_TRUE(match->ServerMatchId.has_value()) << "the stand-in found a match";
    SceneTransitionManager* transitions = SceneTransitionManager::instance();
    transitions->PreloadGameScene(GameModeType::FreeKicks);
    ASSERT_TRUE(RunUntil([&] { return transitions->IsGameSceneReadyForActivation(); }));
    transitions->ActivateGameSceneAndUnloadMenuScene(GameModeType::FreeKicks);

    const bool reported = RunUntil([&] { return replies > 0; }, 20000);
    // Comes before the ASSERT, which returns on failure and would leave a registered callback
    // pointing at a dead local.
    GlobalCallbacks::OnLeagueGameFinishedAndReceivedResults.Unregister(replied);
    ASSERT_TRUE(reported) << "the stand-in answered the result";
    EXPECT_TRUE(match->IsGameFinished());
    EXPECT_FALSE(match->IsForfeit());
    EXPECT_GT(player->dragsStarted, 0);
    const std::shared_ptr<const MatchResult> result = Host()->LeaderboardManager()->lastMatchResult();
    ASSERT_NE(result, nullptr);
    const auto profileAfter = IOnlineSession::Instance()->UserProfile();
    ASSERT_TRUE(profileAfter && profileAfter->gameProfile);
    EXPECT_EQ(profileAfter->gameProfile->arenaProfile.careerPoints, careerBefore + result->careerPoints)
        << "the profile cache follows the accepted result";
    engine::Destroy(autoplay);
}

}  // namespace
}  // namespace menu_test
