#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EconomyTestSupport.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/ui/MainMenuTriggeredBundlePopup.h"
#include "frame/ui/UIPanel.h"
#include "match/Initialiser.h"
#include "match/model/MinigameGameModeData.h"
#include "match/shot/InputManager.h"
#include "menus/competition/DailyChallengeSingleUIPanel.h"
#include "menus/competition/DailyChallengesSlot.h"
#include "menus/competition/NotEnoughStatsUIPanel.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "meta/progress/DailyChallengesManager.h"
#include "minigames/KickControllerMinigameBase.h"
#include "minigames/MinigamePanelOptions.h"
#include "minigames/ui/MinigameTargetsUIContainer.h"
#include "minigames/ui/MinigameUiLauncher.h"
#include "minigames/ui/MinigamesEndGameUIPanel.h"
#include "minigames/ui/MinigamesLoadingGameUIPanel.h"
#include "support/MinigameSwipe.h"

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

    void Ready(bool closeTheOffer = true) {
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
        if (!closeTheOffer) return;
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

    static DailyChallengeSingleUIPanel* ChallengeScreen() {
        MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
        return menu ? menu->GetPanel<DailyChallengeSingleUIPanel>(UIPanel::DailyChallengeSingle) : nullptr;
    }
    // A tap at the middle of the object on screen, through the hit test, and half a second.
    void Tap(engine::GameObject* go) {
        EconomyE2E::Tap(go);
        Frames(30);
    }

    // The challenge's screen, then a tap on its first tier's free play: the loading screen opens with the
    // tier's model.
    // With `tap` false the play button is pressed without the hit test (a popup over it would take a tap).
    std::shared_ptr<MinigameGameModeData> OpenLoadingScreen(const ChallengeCase& c, bool tap = true) {
        EXPECT_TRUE(Daily()->SetCurrentChallengeById(c.challengeId));
        MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
        menu->ShowPanel(UIPanel::DailyChallengeSingle);
        Frames(30);
        engine::Transform* rows = ChallengeScreen()->listContainer.Get();
        EXPECT_GT(rows->childCount(), 0);
        if (rows->childCount() == 0) return nullptr;
        auto* row = rows->GetChild(0)->gameObject()->GetComponent<DailyChallengesSlot>();
        EXPECT_EQ(row->options()->PlayMode, ChallengePlayMode::Play);
        // The loadout's accuracy may fall short of the tier's: the warning's yes plays anyway.
        if (tap)
            Tap(row->playButtonFree->gameObject());
        else {
            row->playButtonFree->onClick.Invoke();
            Frames(30);
        }
        if (auto* warning = menu->GetPanel<NotEnoughStatsUIPanel>(UIPanel::NotEnoughStatsPopup);
            warning && menu->IsOpen(UIPanel::NotEnoughStatsPopup))
            warning->OnYesButtonClick();
        auto* loading = menu->GetPanel<MinigamesLoadingGameUIPanel>(UIPanel::DailyChallengesLoadingGame);
        EXPECT_TRUE(RunUntil([loading] { return loading && loading->options; }));
        return loading && loading->options
                   ? std::dynamic_pointer_cast<MinigameGameModeData>(loading->options->gameModeData)
                   : nullptr;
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
        ASSERT_TRUE(test_support::SwipeFromBallToGoal(harness, *controller));
        EXPECT_TRUE(controller->IsKicking()) << "the line started a shot";
        ASSERT_TRUE(RunUntil([&model] { return model.currentShotCount == 1; }))
            << "the shot was never registered";
    }

    // Menu -> loading screen -> minigame scene -> a won end screen -> continue -> menu.
    void PlayAndWin(const ChallengeCase& c) {
        const std::shared_ptr<MinigameGameModeData> model = OpenLoadingScreen(c);
        ASSERT_NE(model, nullptr);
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
    // The player's character, posed for the win, in front of the versus camera whose picture the screen
    // shows.
    ASSERT_TRUE(RunUntil([] { return EndScreen()->player->modelRenderTexture->activeSelf(); }));
    EXPECT_NE(EndScreen()->characterSkinController.Get(), nullptr);
    EXPECT_TRUE(EndScreen()->player->winBackground->activeSelf());
    EXPECT_FALSE(EndScreen()->player->loseBackground->activeSelf());
    ASSERT_EQ(Daily()->PendingRewards.size(), 1u);

    EndScreen()->BackToMainMenu();
    const Intent* intent = SceneTransitionManager::instance()->TargetIntent();
    ASSERT_NE(intent, nullptr);
    EXPECT_TRUE(intent->Matches(IntentActions::Open, IntentTargets::DailyChallengeSingle));
    EXPECT_EQ(intent->GetData<std::string>("challenge_id"), c.challengeId);
    ASSERT_TRUE(RunUntil([&] {
        return AtMenu() && SceneTransitionManager::instance()->TargetIntent() == nullptr;
    })) << "the menu consumes the intent";
    // The intent opens the challenge's screen, which flies the reward in once.
    ASSERT_TRUE(RunUntil([] {
        return MainMenuUIContainer::Menu()->IsOpen(UIPanel::DailyChallengeSingle) && ChallengeScreen() &&
               ChallengeScreen()->challenge();
    }));
    EXPECT_EQ(ChallengeScreen()->challenge()->model->id, c.challengeId);
    ASSERT_TRUE(RunUntil([] { return Daily()->PendingRewards.empty(); }));
    ExpectWalletsAgree();
}

INSTANTIATE_TEST_SUITE_P(
    Challenges, DailyChallengeRun,
    ::testing::Values(ChallengeCase{"Accuracy", "DC_Accuracy", GameModeType::Minigame_Targets},
                      ChallengeCase{"Power", "DC_Power", GameModeType::Minigame_Power},
                      ChallengeCase{"Curve", "DC_Curve", GameModeType::Minigame_GoalSize}),
    [](const ::testing::TestParamInfo<ChallengeCase>& info) { return std::string(info.param.name); });

class DailyChallengeUnderAnOffer : public DailyChallengeRun {};

// The shop's offer still open when the loading screen hands over: the minigame scene comes up without it, and
// the first swipe is a shot.
TEST_F(DailyChallengeUnderAnOffer, TheMenusOfferClosesWhenTheMinigameTakesOver) {
    Ready(false);
    std::vector<engine::Ref<MainMenuTriggeredBundlePopup>> offers;
    for (MainMenuTriggeredBundlePopup* offer : test_support::OpenPopups<MainMenuTriggeredBundlePopup>())
        offers.emplace_back(offer);
    ASSERT_FALSE(offers.empty());
    const std::shared_ptr<MinigameGameModeData> model =
        OpenLoadingScreen({"Power", "DC_Power", GameModeType::Minigame_Power}, false);
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(test_support::OpenPopups<MainMenuTriggeredBundlePopup>().empty())
        << "over the loading screen the offer is still the menu's";
    ASSERT_TRUE(RunUntil([&] { return Controller() && Controller()->minigameModel == model; }));
    ASSERT_TRUE(RunUntil([&offers] {
        for (const auto& offer : offers)
            if (offer.Get() && offer->state() != BasePopup::State::Closed) return false;
        return true;
    })) << "the offer stayed over the minigame";
    EXPECT_TRUE(test_support::OpenPopups<MainMenuTriggeredBundlePopup>().empty());
    Swipe(*model);
}

class DailyChallengeLauncher : public DailyChallengeRun {};

// The menu's developer launcher: its handlers start nothing; its start runs the loading screen's scene switch
// without asking the server.
TEST_F(DailyChallengeLauncher, ItsHandlersAreInertAndItsStartAsksNoServer) {
    Ready();
    ObserveBodies();
    engine::GameObject* holder = engine::GameObject::Find("MinigameUiLauncher");
    ASSERT_NE(holder, nullptr) << "the menu scene holds the launcher";
    auto* launcher = holder->GetComponent<MinigameUiLauncher>();
    ASSERT_NE(launcher, nullptr);
    launcher->Launch_MinigameTargets(std::make_shared<MinigameTargetsData>(MinigameTier::Tier1));
    launcher->Launch_MinigameGoalSize(std::make_shared<MinigameCurveShotData>(MinigameTier::Tier1));
    launcher->Launch_MinigamePower(std::make_shared<MinigamePowerShotData>(MinigameTier::Tier1));
    launcher->Dummy_Launch_Minigame(static_cast<int>(GameModeType::Minigame_Power));
    launcher->Launch_MinigameJustShooting();
    Frames(300);
    EXPECT_TRUE(AtMenu());
    EXPECT_EQ(Controller(), nullptr) << "no minigame scene";

    auto model = std::make_shared<MinigamePowerShotData>(MinigameTier::Tier1);
    model->totalAllowedShotCount = 5;
    model->targetScore = 3;
    engine::Ref<MinigameUiLauncher> held(launcher);
    launcher->StartMinigame(model);
    ASSERT_TRUE(RunUntil([&] { return Controller() && Controller()->minigameModel == model; }))
        << "the minigame scene got the model";
    EXPECT_FALSE(held) << "the launcher went with the menu scene";
    EXPECT_TRUE(Bodies("/game/start-minigame").empty()) << "no play started on the server";
}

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
