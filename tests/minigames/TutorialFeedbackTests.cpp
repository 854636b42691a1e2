/*
 * Checks three things: the step-by-step tutorial, the banners shown after shots, and the first
 * play of a mode against a local server. The tests raise static events or call HidePanel, then
 * read which objects are active, what a label says or which events were logged. Those events are
 * shared by the whole process, so a listener has to be removed before the fixture or local
 * variable it writes to goes away. The first two groups build small scenes of their own; the last
 * follows one player from login to the recorded tutorial.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "MinigameTestSupport.h"
#include "engine/core/Templates.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Label.h"
#include "minigames/KickControllerMinigameTargets.h"
#include "minigames/MinigameFeedbackContainer.h"
#include "minigames/MinigameFtueContainer.h"
#include "minigames/MinigameFtueHideUntilEffect.h"
#include "minigames/MinigameFtuePanel.h"
#include "minigames/MinigameFtueShowDuringEffect.h"
#include "minigames/MinigameTargetsLevel.h"
#include "online/AzureSdk.h"
#include "online/AzureSdkEndpoints.h"
#include "support/FrameStepping.h"
#include "support/StandinServer.h"
#include "support/TempFolder.h"
#include "support/TestCa.h"

using namespace minigame_test;

namespace {

// ---- The tutorial's steps ----

// A tutorial container with panels for the given steps, and a record of its events as "start:N",
// "complete:N" and "done".
struct TutorialFixture {
    // Templates are registered before the container is created, because the container receives
    // nothing but their names. Intro, Middle and Score have the values 0, 1 and 2, so {Intro,
    // Score} registers "Panel0" and "Panel2".
    explicit TutorialFixture(const std::vector<MinigameFtueStep>& steps) {
        for (MinigameFtueStep step : steps) {
            const std::string name = "Panel" + std::to_string(static_cast<int>(step));
            // The lambda copies step because the template is built after the loop has ended.
            engine::Templates::Register(name, [step](engine::GameObject& root) {
                auto* panel = root.AddComponent<MinigameFtuePanel>();
                panel->panelType = step;
                panel->container = engine::GameObject::Create("Content", root.transform());
                panel->container->SetActive(false);
            });
            names.push_back(name);
        }
        // The scope stays open to the end of the constructor, so the prefab names are set and the
        // log is listening before it closes.
        test_support::BuildScope scope;
        container = engine::GameObject::Create("Tutorial")->AddComponent<MinigameFtueContainer>();
        container->panelPrefabs = names;
        MinigameFtueContainer::StepStartEvent.Register(DelegateCallback<MinigameFtueStep>::Keyed(
            this,
            [this](MinigameFtueStep s) { log.push_back("start:" + std::to_string(static_cast<int>(s))); }));
        MinigameFtueContainer::StepCompleteEvent.Register(
            DelegateCallback<MinigameFtueStep>::Keyed(this, [this](MinigameFtueStep s) {
                log.push_back("complete:" + std::to_string(static_cast<int>(s)));
            }));
        MinigameFtueContainer::FtueCompleteEvent.Register(
            DelegateCallback<>::Keyed(this, [this] { log.push_back("done"); }));
    }
    // The key, this, identifies each listener, so the callbacks passed here can have empty bodies.
    // Without this the static events would keep lambdas that point at a destroyed fixture, and
    // events raised by the next test would run them.
    ~TutorialFixture() {
        MinigameFtueContainer::StepStartEvent.Unregister(
            DelegateCallback<MinigameFtueStep>::Keyed(this, [](MinigameFtueStep) {}));
        MinigameFtueContainer::StepCompleteEvent.Unregister(
            DelegateCallback<MinigameFtueStep>::Keyed(this, [](MinigameFtueStep) {}));
        MinigameFtueContainer::FtueCompleteEvent.Unregister(DelegateCallback<>::Keyed(this, [] {}));
        engine::Templates::ClearForTesting();
    }
    // The listeners capture this and are keyed by it, so a copy would own none of them and its log
    // would stay as it was.
    TutorialFixture(const TutorialFixture&) = delete;
    TutorialFixture& operator=(const TutorialFixture&) = delete;

    MinigameFtuePanel* Panel(MinigameFtueStep step) { return container->panelsByStep.at(step).Get(); }

    // As the first member it is destroyed last, after the destructor body has unregistered the
    // listeners.
    engine::testing::Harness harness{kStep};
    std::vector<std::string> names;
    MinigameFtueContainer* container = nullptr;
    std::vector<std::string> log;
};

// Closing a panel completes its step and opens the next one that has a panel. Middle (1) has none,
// so the log goes from "complete:0" straight to "start:2", and closing the last panel adds "done".
TEST(MinigameTutorial, StepsWithoutAPanelAreSkipped) {
    TutorialFixture tutorial({MinigameFtueStep::Intro, MinigameFtueStep::Score});
    MinigameFtueContainer::StepStartEvent.NotifyAction(MinigameFtueStep::Intro);
    EXPECT_TRUE(tutorial.Panel(MinigameFtueStep::Intro)->container->activeSelf());
    tutorial.Panel(MinigameFtueStep::Intro)->HidePanel();
    EXPECT_FALSE(tutorial.Panel(MinigameFtueStep::Intro)->container->activeSelf());
    EXPECT_TRUE(tutorial.Panel(MinigameFtueStep::Score)->container->activeSelf());
    tutorial.Panel(MinigameFtueStep::Score)->HidePanel();
    EXPECT_EQ(tutorial.log,
              (std::vector<std::string>{"start:0", "complete:0", "start:2", "complete:2", "done"}));
}

TEST(MinigameTutorial, AnIntroAloneCompletesTheTutorial) {
    TutorialFixture tutorial({MinigameFtueStep::Intro});
    MinigameFtueContainer::StepStartEvent.NotifyAction(MinigameFtueStep::Intro);
    tutorial.Panel(MinigameFtueStep::Intro)->HidePanel();
    EXPECT_EQ(tutorial.log, (std::vector<std::string>{"start:0", "complete:0", "done"}));
}

TEST(MinigameTutorial, AStartRequestStartsTheStep) {
    TutorialFixture tutorial({MinigameFtueStep::Intro, MinigameFtueStep::Middle});
    // The fixture does not log the request itself. The container answers it with StepStartEvent,
    // which gives "start:1", and Intro need not have run first.
    MinigameFtueContainer::StepStartRequestEvent.NotifyAction(MinigameFtueStep::Middle);
    EXPECT_EQ(tutorial.log, std::vector<std::string>{"start:1"});
    EXPECT_TRUE(tutorial.Panel(MinigameFtueStep::Middle)->container->activeSelf());
}

// Both effects are tied to Middle but end at different points: the hide-until object appears when
// Middle starts and stays until Score completes, while the show-during object goes away as soon as
// Score starts.
TEST(MinigameTutorial, EffectsFollowTheirStep) {
    TutorialFixture tutorial({MinigameFtueStep::Intro, MinigameFtueStep::Middle, MinigameFtueStep::Score});
    MinigameFtueHideUntilEffect* hideUntil = nullptr;
    MinigameFtueShowDuringEffect* showDuring = nullptr;
    {
        test_support::BuildScope scope;
        hideUntil = engine::GameObject::Create("HideUntil")->AddComponent<MinigameFtueHideUntilEffect>();
        hideUntil->step = MinigameFtueStep::Middle;
        // This object starts active, so finding it hidden in Intro shows that the effect did it.
        // The other one starts inactive and has to be switched on.
        hideUntil->container = engine::GameObject::Create("Shown");
        showDuring = engine::GameObject::Create("ShowDuring")->AddComponent<MinigameFtueShowDuringEffect>();
        showDuring->step = MinigameFtueStep::Middle;
        showDuring->container = engine::GameObject::Create("Shown");
        showDuring->container->SetActive(false);
    }
    MinigameFtueContainer::StepStartEvent.NotifyAction(MinigameFtueStep::Intro);
    EXPECT_FALSE(hideUntil->container->activeSelf()) << "hidden during the intro";
    EXPECT_FALSE(showDuring->container->activeSelf());
    tutorial.Panel(MinigameFtueStep::Intro)->HidePanel();  // Middle starts
    EXPECT_TRUE(hideUntil->container->activeSelf());
    EXPECT_TRUE(showDuring->container->activeSelf());
    tutorial.Panel(MinigameFtueStep::Middle)->HidePanel();  // Score starts
    EXPECT_TRUE(hideUntil->container->activeSelf()) << "still shown at the start of Score";
    EXPECT_FALSE(showDuring->container->activeSelf());
    tutorial.Panel(MinigameFtueStep::Score)->HidePanel();
    EXPECT_FALSE(hideUntil->container->activeSelf()) << "hidden when Score completes";
}

// ---- The banners ----

struct FeedbackFixture {
    // Builds four inactive banners, each with a label as its child, and a level that supplies the
    // texts for target results. Corner is the single target kind with a definition.
    FeedbackFixture() {
        test_support::BuildScope scope;
        feedback = engine::GameObject::Create("Feedback")->AddComponent<MinigameFeedbackContainer>();
        for (auto* slot : {&feedback->awesomeMessage, &feedback->veryGoodMessage, &feedback->goodMessage,
                           &feedback->badMessage}) {
            engine::GameObject* banner = engine::GameObject::Create("Banner");
            banner->SetActive(false);
            *slot = banner->AddComponent<ShotResultMessageContainer>();
            (*slot)->textRef =
                engine::GameObject::Create("Text", banner->transform())->AddComponent<engine::Label>();
        }
        level = engine::GameObject::Create("Level")->AddComponent<MinigameTargetsLevel>();
        level->missedText = "MISSED";
        TargetTypeDefinition corner;
        corner.type = TargetType::Corner;
        corner.name = "NAME_CORNER";
        level->targetDefinitions = {corner};
    }
    bool Shown(const engine::Ref<ShotResultMessageContainer>& banner) const {
        return banner->gameObject()->activeSelf();
    }

    engine::testing::Harness harness{0.1f};
    MinigameFeedbackContainer* feedback = nullptr;
    MinigameTargetsLevel* level = nullptr;
};

TEST(MinigameFeedback, ABannerShowsItsTextForASecond) {
    FeedbackFixture scene;
    MinigameFeedbackContainer::VeryGoodNeeded.NotifyAction("NICE");
    EXPECT_TRUE(scene.Shown(scene.feedback->veryGoodMessage));
    EXPECT_EQ(scene.feedback->veryGoodMessage->textRef->text(), "NICE");
    EXPECT_FALSE(scene.Shown(scene.feedback->goodMessage));
    // Nine frames of 0.1 seconds make 0.9, still within the banner's second, and two more make
    // 1.1. Neither check lands on exactly 1.0, where adding up 0.1f could round to either side.
    scene.harness.StepFrames(9);
    EXPECT_TRUE(scene.Shown(scene.feedback->veryGoodMessage));
    scene.harness.StepFrames(2);
    EXPECT_FALSE(scene.Shown(scene.feedback->veryGoodMessage));
}

// A second message replaces the text but does not restart the timer. "TWO" arrives at 0.5 seconds;
// six frames later 1.1 seconds have passed since "ONE" but 0.6 since "TWO", so it was the first
// timer that hid the banner.
TEST(MinigameFeedback, TheFirstTimerCutsASecondBannerShort) {
    FeedbackFixture scene;
    MinigameFeedbackContainer::GoodNeeded.NotifyAction("ONE");
    scene.harness.StepFrames(5);
    MinigameFeedbackContainer::GoodNeeded.NotifyAction("TWO");
    EXPECT_EQ(scene.feedback->goodMessage->textRef->text(), "TWO");
    scene.harness.StepFrames(6);
    EXPECT_FALSE(scene.Shown(scene.feedback->goodMessage)) << "hidden by the first banner's timer";
}

TEST(MinigameFeedback, TargetResultsShowTheKindsNameOrTheMissedText) {
    FeedbackFixture scene;
    KickControllerMinigameTargets::TargetShotResultEvent.NotifyAction({true, TargetType::Corner, 2});
    EXPECT_TRUE(scene.Shown(scene.feedback->goodMessage));
    EXPECT_EQ(scene.feedback->goodMessage->textRef->text(), "[NAME_CORNER]\n+2");
    // Common has no definition in this level, so the text of a miss comes from missedText and not
    // from the target's kind.
    KickControllerMinigameTargets::TargetShotResultEvent.NotifyAction({false, TargetType::Common, 0});
    EXPECT_TRUE(scene.Shown(scene.feedback->badMessage));
    EXPECT_EQ(scene.feedback->badMessage->textRef->text(), "[MISSED]");
}

// ---- The first play of a mode, against the stand-in ----

class FirstPlay : public ::testing::Test {
protected:
    // The CA file is set before the client makes a request, and the server has to be running
    // before its base URLs can be passed on. If an ASSERT fails here, GoogleTest skips the test
    // body but still calls TearDown.
    void SetUp() override {
        ASSERT_TRUE(test_support::MakeTestCertificates(folder, certificates));
        engine::HttpClient::SetCaFile(certificates.caCertificateFile);
        ASSERT_TRUE(test_support::StartStandin(
            server, test_support::StandinOptions(certificates, folder / "content")));
        // The observer can run on a server thread while the test reads, so it and StepBodies take
        // the same mutex.
        server->SetRequestObserver([this](const standin::ApiRequest& request) {
            std::lock_guard lock(mutex);
            if (request.fullPath.find("ftue-update-minigame-step") != std::string::npos)
                stepBodies.push_back(request.body);
        });
        AzureSdkEndpoints::SetUserEndpointBaseURL(server->ApiBaseUrl());
        AzureSdkEndpoints::SetCdnEndpointBaseUrl(server->StaticBaseUrl());
    }
    // Stops the server while mutex and stepBodies still exist: both are declared after server and
    // so destroyed before it, yet the observer uses them. The null check covers a SetUp that ended
    // early. The CA file and endpoints are static settings that would otherwise carry over to the
    // next test.
    void TearDown() override {
        if (server) server->Stop();
        server.reset();
        engine::HttpClient::SetCaFile("");
        AzureSdkEndpoints::SetUserEndpointBaseURL("");
        AzureSdkEndpoints::SetCdnEndpointBaseUrl("");
    }
    std::vector<std::string> StepBodies() {
        std::lock_guard lock(mutex);
        return stepBodies;
    }

    test_support::TempFolder folder;
    standin::CertificatePaths certificates;
    std::unique_ptr<standin::Server> server;
    std::mutex mutex;
    std::vector<std::string> stepBodies;
};

TEST_F(FirstPlay, ShowsTheTutorialBlocksShotsThenRecordsTheModeAndPlays) {
    MinigameWorld world(Mode::Power, 4321u, false);
    std::shared_ptr<AzureSdk> sdk = AzureSdk::Create();
    engine::Task<AsyncResponse<AzureSdk::LoginResponse>> login = sdk->Login("minigame-device");
    test_support::SettleWork(world.harness);
    ASSERT_TRUE(login.IsCompletedSuccessfully() && login.Result().IsValidReponse());
    ASSERT_TRUE(sdk->userProfileCache());
    world.session.sdk = sdk;
    world.session.userProfile = sdk->userProfileCache();
    ASSERT_TRUE(world.session.userProfile->gameProfile->ftueProfile.minigames.empty()) << "a new player";

    auto model = ModelFor(Mode::Power, 3, -1);
    world.model = model;
    world.built.initialiser->SetGameModeDataOwnership(model);
    MinigameFtuePanel* intro = nullptr;
    ASSERT_TRUE(world.harness.StepUntil(
        [&] {
            // Early frames may not have the panel in the map yet, so it is looked up on each call,
            // and the last result stays in intro for later. Waiting for kickEventData as well
            // rules out that shots fail merely because no kick is ready.
            auto found = world.built.ftue->panelsByStep.find(MinigameFtueStep::Intro);
            intro = found == world.built.ftue->panelsByStep.end() ? nullptr : found->second.Get();
            return world.built.controller->kickEventData && intro && intro->container->activeSelf();
        },
        300))
        << "the tutorial's first panel shows";
    EXPECT_TRUE(world.built.controller->IsKicking()) << "shots are blocked";
    int computed = 0;
    // The listener writes to a local variable and is keyed by its address, so it is unregistered
    // at the end of the test.
    GameplayCallbacks::OnTrajectoryCreated.Register(DelegateCallback<std::shared_ptr<KickEventData>>::Keyed(
        &computed, [&](std::shared_ptr<KickEventData>) { ++computed; }));
    world.input.Drag(world.BallOnScreen(), world.Screen(AimPoint(0)), 20);
    EXPECT_EQ(computed, 0) << "a line during the tutorial shoots nothing";

    // Read before the panel closes, because closing it sends the request. A later count might
    // already include that request, and the wait would then expect one too many.
    const std::size_t requestsBefore = server->RequestCount();
    intro->HidePanel();  // its close button
    EXPECT_FALSE(world.built.controller->IsKicking());
    const auto& cached = world.session.userProfile->gameProfile->ftueProfile.minigames;
    EXPECT_NE(std::find(cached.begin(), cached.end(), GameModeType::Minigame_Power), cached.end())
        << "kept at once";
    ASSERT_TRUE(server->WaitForRequestCount(requestsBefore + 1, std::chrono::seconds(10)));
    // The reply replaces the cached profile (the one the session hands out is the old one).
    const auto sentFrom = sdk->userProfileCache();
    // Compares pointers, because the old profile already lists the mode and its contents could not
    // show that the reply has arrived. Frames have to run for the client to take in the reply, for
    // at most 200 rounds.
    for (int i = 0; i < 200 && (StepBodies().empty() || sdk->userProfileCache() == sentFrom); ++i) {
        test_support::SettleWork(world.harness);
        world.harness.Step();
    }
    const std::vector<std::string> bodies = StepBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies.front().find("\"Minigame_Power\""), std::string::npos) << bodies.front();
    const auto& recorded = sdk->userProfileCache()->gameProfile->ftueProfile.minigames;
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), GameModeType::Minigame_Power), recorded.end())
        << "the stand-in's reply has it";

    // The aim point of the blocked drag now gives one trajectory, which also proves that the
    // listener works and that the earlier zero meant something.
    ASSERT_TRUE(world.Shoot(AimPoint(0)));
    EXPECT_EQ(computed, 1);
    GameplayCallbacks::OnTrajectoryCreated.Unregister(DelegateCallback<std::shared_ptr<KickEventData>>::Keyed(
        &computed, [](std::shared_ptr<KickEventData>) {}));
}

}  // namespace
