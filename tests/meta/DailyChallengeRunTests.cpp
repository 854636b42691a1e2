#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EconomyTestSupport.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/ui/MainMenuTriggeredBundlePopup.h"
#include "frame/ui/UIPanel.h"
#include "match/Initialiser.h"
#include "match/model/MinigameGameModeData.h"
#include "match/shot/InputManager.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "meta/progress/DailyChallengesManager.h"
#include "minigames/KickControllerMinigameBase.h"
#include "minigames/MinigamePanelOptions.h"
#include "minigames/ui/MinigameTargetsUIContainer.h"
#include "minigames/ui/MinigamesEndGameUIPanel.h"

namespace economy_test {
namespace {

using Online::Server::Models::GameModeType;
using Online::Server::Models::MinigameTier;

struct ChallengeCase {
    const char* name;
    const char* challengeId;
    GameModeType mode;
};

// The fixture's three challenges at 12:01 on a Wednesday, each giving 100 gold for a tier-1 win; played from
// the menu's loading screen through the minigame scene and its end screen back to the menu.
class DailyChallengeRun : public EconomyE2E, public ::testing::WithParamInterface<ChallengeCase> {
protected:
    static DailyChallengesManager* Daily() { return DailyChallengesManager::instance(); }

    void Ready() {
        clock->Advance(engine::TimeSpan::FromMinutes(1.0));
        EditFixture([](nlohmann::json& game) {
            game["ap"]["mcp"] = 100;
            // The minigames' tutorials are seen: the first swipe is a shot.
            game["fp"]["mn"] = {"Minigame_Targets", "Minigame_Power", "Minigame_GoalSize"};
        });
        ReachMenu();
        ASSERT_TRUE(RunUntil([] { return Daily() && Daily()->IsLoaded; }));
        // The menu greets the player with the shop's offer; it is closed before the challenge is opened, as a
        // player must (it would cover the minigame's screen).
        ASSERT_TRUE(
            RunUntil([] { return !test_support::OpenPopups<MainMenuTriggeredBundlePopup>().empty(); }));
        std::vector<engine::Ref<MainMenuTriggeredBundlePopup>> offers;
        for (MainMenuTriggeredBundlePopup* offer : test_support::OpenPopups<MainMenuTriggeredBundlePopup>()) {
            offers.emplace_back(offer);
            offer->DisableObject();
        }
        ASSERT_TRUE(RunUntil([&offers] {
            for (const auto& offer : offers)
                if (offer.Get() && offer->state() != BasePopup::State::Closed) return false;
            return true;
        }));
    }

    // What the daily-challenge screen does on a free play: the tier's model, then the loading screen.
    std::shared_ptr<MinigameGameModeData> OpenLoadingScreen(const ChallengeCase& c) {
        EXPECT_TRUE(Daily()->SetCurrentChallengeById(c.challengeId));
        const auto& tier = Daily()->CurrentChallenge->model->Tiers.front();
        std::shared_ptr<MinigameGameModeData> model;
        if (c.mode == GameModeType::Minigame_Targets)
            model = std::make_shared<MinigameTargetsData>(tier.tier);
        if (c.mode == GameModeType::Minigame_Power)
            model = std::make_shared<MinigamePowerShotData>(tier.tier);
        if (c.mode == GameModeType::Minigame_GoalSize)
            model = std::make_shared<MinigameCurveShotData>(tier.tier);
        model->totalAllowedShotCount = tier.allowedShots;
        model->targetScore = tier.targetScore;
        auto options = std::make_shared<MinigamesLoadingGameUiPanelOptions>();
        options->gameModeData = model;
        options->Tier = tier.tier;
        options->PlayMode = ChallengePlayMode::Play;
        options->RequirementNeed = 10;
        options->RequirementHave = 50;
        MainMenuUIContainer::Menu()->ShowPanel(UIPanel::DailyChallengesLoadingGame, options);
        return model;
    }

    static KickControllerMinigameBase* Controller() {
        Initialiser* initialiser = Initialiser::instance();
        return initialiser
                   ? dynamic_cast<KickControllerMinigameBase*>(initialiser->activeKickController.Get())
                   : nullptr;
    }
    static MinigamesEndGameUIPanel* EndScreen() {
        auto* panels = dynamic_cast<MinigameTargetsUIContainer*>(BaseUIContainer::instance());
        return panels ? dynamic_cast<MinigamesEndGameUIPanel*>(panels->endGame.Get()) : nullptr;
    }
    static bool ContinueShown() {
        const MinigamesEndGameUIPanel* end = EndScreen();
        return end && end->continueButton->gameObject()->activeInHierarchy() &&
               end->continueButton->transform()->localScale().x > 0.99f;
    }

    // One shot drawn from the ball to the goal through the scene's own input, with the camera behind the
    // ball (the minigame camera does not follow the spot yet).
    void Swipe(const MinigameGameModeData& model) {
        ASSERT_TRUE(RunUntil([] {
            const KickControllerMinigameBase* controller = Controller();
            return controller && controller->kickEventData && controller->inputPanel &&
                   controller->inputPanel->processDrag && !controller->IsKicking();
        }));
        Frames(5);
        KickControllerMinigameBase* controller = Controller();
        engine::Camera* camera = controller->mainCamera.Get();
        ASSERT_NE(camera, nullptr);
        const engine::Vector3 ball = controller->kickEventData->kickPosition;
        const engine::Vector3 goal(0.0f, 1.2f, 30.0f);
        engine::Vector3 back = ball - goal;
        back.y = 0.0f;
        camera->transform()->SetPosition(ball + engine::Vector3::Normalize(back) * 8.0f +
                                         engine::Vector3(0.0f, 3.0f, 0.0f));
        camera->transform()->LookAt(goal);
        const auto onScreen = [camera](engine::Vector3 world) {
            const engine::Vector3 p = camera->WorldToScreenPoint(world);
            return engine::Vector2(p.x, p.y);
        };
        engine::testing::InputScript input{harness};
        input.Drag(onScreen(ball), onScreen({0.0f, 1.0f, 30.0f}), 20);
        EXPECT_TRUE(controller->IsKicking()) << "the line started a shot";
        ASSERT_TRUE(RunUntil([&model] { return model.currentShotCount == 1; }))
            << "the shot was never registered";
    }

    // Menu -> loading screen -> minigame scene -> a won end screen -> continue -> menu.
    void PlayAndWin(const ChallengeCase& c) {
        const std::shared_ptr<MinigameGameModeData> model = OpenLoadingScreen(c);
        ASSERT_TRUE(RunUntil([&] { return Controller() && Controller()->minigameModel == model; }))
            << "the minigame scene never got the model";
        EXPECT_EQ(CachedGame().dailyChallengesProfile.LastChallengeId, c.challengeId)
            << "the server started it";
        Swipe(*model);
        // The points the remaining swipes would have made (the swiped play of each mode has its own tests).
        model->score = model->targetScore;
        Controller()->OpenEndGameMenu(true);
        ASSERT_TRUE(RunUntil([] { return ContinueShown(); })) << "the end was never reported";
    }
};

TEST_P(DailyChallengeRun, RunsFromTheLoadingScreenBackToTheChallenge) {
    const ChallengeCase& c = GetParam();
    Ready();
    const std::int32_t gold = StandinAmount("Currency_Gold");
    PlayAndWin(c);
    EXPECT_EQ(StandinAmount("Currency_Gold"), gold + 100) << "the tier's reward";
    EXPECT_EQ(EndScreen()->rewardDetails->bundleModel.has_value(), true);
    ASSERT_EQ(Daily()->PendingRewards.size(), 1u);

    EndScreen()->BackToMainMenu();
    const Intent* intent = SceneTransitionManager::instance()->TargetIntent();
    ASSERT_NE(intent, nullptr);
    EXPECT_TRUE(intent->Matches(IntentActions::Open, IntentTargets::DailyChallengeSingle));
    EXPECT_EQ(intent->GetData<std::string>("challenge_id"), c.challengeId);
    ASSERT_TRUE(RunUntil([&] {
        return AtMenu() && SceneTransitionManager::instance()->TargetIntent() == nullptr;
    })) << "the menu consumes the intent";
    // What the challenge screen does when it opens: the reward flies in once.
    ASSERT_EQ(Daily()->PendingRewards.size(), 1u);
    Daily()->ShowPendingCurrencyRewards();
    EXPECT_TRUE(Daily()->PendingRewards.empty());
    ExpectWalletsAgree();
}

INSTANTIATE_TEST_SUITE_P(
    Challenges, DailyChallengeRun,
    ::testing::Values(ChallengeCase{"Accuracy", "DC_Accuracy", GameModeType::Minigame_Targets},
                      ChallengeCase{"Power", "DC_Power", GameModeType::Minigame_Power},
                      ChallengeCase{"Curve", "DC_Curve", GameModeType::Minigame_GoalSize}),
    [](const ::testing::TestParamInfo<ChallengeCase>& info) { return std::string(info.param.name); });

class DailyChallengeDroppedEnd : public DailyChallengeRun {};

TEST_F(DailyChallengeDroppedEnd, ALostEndReplyStillGrantsAndShowsTheRewardOnce) {
    Ready();
    const std::int32_t gold = StandinAmount("Currency_Gold");
    ObserveBodies();
    SetFault("/game/end-minigame", KindFault(standin::FaultKind::DropReply, 1));
    PlayAndWin({"Accuracy", "DC_Accuracy", GameModeType::Minigame_Targets});
    const std::vector<nlohmann::json> sent = Bodies("/game/end-minigame");
    ASSERT_EQ(sent.size(), 2u) << "the end screen sent its report again";
    EXPECT_EQ(sent[1]["rqid"], sent[0]["rqid"]) << "as the very same request";
    EXPECT_FALSE(Daily()->HasUnansweredEnd()) << "the retry got its answer";
    EXPECT_EQ(StandinAmount("Currency_Gold"), gold + 100) << "granted once";
    ASSERT_EQ(Daily()->PendingRewards.size(), 1u) << "shown once";
    ExpectWalletsAgree();
}

}  // namespace
}  // namespace economy_test
