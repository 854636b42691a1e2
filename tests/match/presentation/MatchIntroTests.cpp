/*
 * Steps the match intro frame by frame in a built scene and checks when its pans, stage calls,
 * in-game panel, skip and keeper's laugh happen. IntroScene wires the controller to a counting
 * panel and stamps each stage call with engine time; the tests then choose the order in which
 * keeper, arena and intro come in. Two suites are driven by tables: one asks whether a tap is
 * accepted, the other skips in the middle of each pan. With 3.5 s to a pan, the full run takes
 * about 10.5 s from the arena's load.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MatchCameraTestSupport.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/DollyBody.h"
#include "engine/render/VirtualCamera.h"
#include "frame/boot/EnvironmentConfig.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/BaseUIPanel.h"
#include "match/keeper/GoalKeeperController.h"
#include "match/presentation/CharacterData.h"
#include "match/presentation/CharacterLoadingManager.h"
#include "match/presentation/IntroController.h"
#include "match/sound/InGameSoundManager.h"
#include "scenes/kit/ModelTemplates.h"
#include "scenes/match/ArenaScenes.h"
#include "scenes/match/GoalKeeperBuilder.h"
#include "support/SoundsOn.h"
#include "support/UiBuild.h"

namespace {

using namespace camera_test;

// Counts Init calls, so a test can tell a panel opened once from one opened twice.
class CountingPanel : public BaseUIPanel {
public:
    int opens = 0;
    void Init(UIPanelOptionsPtr) override { ++opens; }
};

class HudContainer : public BaseUIContainer {
public:
    engine::Ref<BaseUIPanel> panel;
    BaseUIPanel* GetPanel(UIPanel id) override {
        BaseUIPanel* p = panel.Get();
        return p != nullptr && p->myPanelType == id ? p : nullptr;
    }
};

// The rig scene with the intro, the in-game panel, the arena loader, the keeper and the sound of his laugh.
struct IntroScene : RigScene {
    // Uses EXPECT because googletest's ASSERT macros cannot be used in a constructor. When the
    // character data fails to load, the test is marked as failed and the scene goes on with an
    // empty CharacterData.
    IntroScene() {
        EXPECT_TRUE(scenes::RegisterModelTemplates(harness.runtime().Service<engine::AssetCatalogue>()));
        std::string error;
        std::optional<CharacterData> characters = CharacterData::LoadShipped(error);
        EXPECT_TRUE(characters) << error;
        auto* loader = engine::GameObject::Create("Loaders")->AddComponent<CharacterLoadingManager>();
        loader->characterData = std::make_shared<const CharacterData>(characters.value_or(CharacterData{}));
        auto table = std::make_shared<SoundsConfig>();
        // The clip name must stay the one Laughs() counts, or that count would stay at zero.
        table->list = {test_support::SoundsOn::Entry(SoundType::Goalkeeper_Laugh01, "laugh")};
        table->OnEnable();
        sounds.emplace(table);
        engine::GameObject::Create("Sounds")->AddComponent<InGameSoundManager>();
        transitions = engine::GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
        engine::GameObject* ui = test_support::Element("UI", canvas->transform());
        auto* container = ui->AddComponent<HudContainer>();
        engine::GameObject* panelObject = test_support::Element("InGame", ui->transform());
        hud = panelObject->AddComponent<CountingPanel>();
        hud->myPanelType = UIPanel::InGame;
        hud->container = test_support::Element("Root", panelObject->transform());
        container->panel = hud;
        engine::GameObject* hint = test_support::Element("SkipHint", canvas->transform());
        // The hint starts hidden, so finding it active later shows that the intro turned it on.
        hint->SetActive(false);
        intro = engine::GameObject::Create("Intro")->AddComponent<IntroController>();
        intro->skipTextRef = hint->AddComponent<engine::Label>();
        // Both vectors grow in the same call, so stageTimes[i] belongs to stages[i]. The lambda
        // holds the scene's address, so the scene must stay where it was built.
        intro->OnIntroStageComplete = [this](int stage) {
            stages.push_back(stage);
            stageTimes.push_back(static_cast<float>(engine::Time::timeAsDouble()));
        };
        harness.StepFrames(2);
    }
    // Templates are reached through static calls, not through the scene, so they are cleared here
    // before the next test.
    ~IntroScene() { engine::Templates::ClearForTesting(); }

    void LoadArena() {
        std::optional<EnvironmentConfig> environment = EnvironmentConfig::LoadShipped();
        ASSERT_TRUE(environment);
        engine::AssetCatalogue& catalogue = harness.runtime().Service<engine::AssetCatalogue>();
        for (const ArenaData& arena : environment->arenas)
            catalogue.RegisterScene(arena.arenaAsset, arena.arenaAsset);
        scenes::RegisterArenaScenes();
        // The move hands the local configuration over, so the loop that reads its arenas has to
        // come before it.
        transitions->environment = std::make_shared<const EnvironmentConfig>(std::move(*environment));
        transitions->LoadArenaInBackground(nullptr, 0.0f);
        ASSERT_TRUE(harness.StepUntil(
            [&] { return transitions->ArenaLoadingState() == ArenaLoadingState::Loaded; }, 300));
    }
    void LoadKeeper() {
        std::string error;
        std::optional<GoalKeeperBuilder::Data> data = GoalKeeperBuilder::LoadShipped(error);
        ASSERT_TRUE(data) << error;
        keeper = GoalKeeperBuilder::Build(*data);
        ASSERT_TRUE(harness.StepUntil([&] { return keeper->GoalKeeperLoaded(); }, 300));
    }
    bool PansOff() const {
        for (const auto& pan :
             {cameras->userPanCamera, cameras->opponentPanCamera, cameras->goalKeeperPanCamera})
            if (pan.Get()->enabled()) return false;
        return true;
    }
    std::size_t Laughs() const { return engine::AudioLog::Current().CountClip("laugh"); }

    std::optional<test_support::SoundsOn> sounds;
    SceneTransitionManager* transitions = nullptr;
    GoalKeeperController* keeper = nullptr;
    CountingPanel* hud = nullptr;
    IntroController* intro = nullptr;
    std::vector<int> stages;
    std::vector<float> stageTimes;
};

// Three pans of 0.5 + 2 + 1 s from the frame after the arena came in: stages 0 and 1 are told as the
// first two end, and the in-game panel opens once at the end.
TEST(MatchIntro, PansThreeStagesAfterTheArenaAndOpensTheHudOnce) {
    IntroScene scene;
    scene.LoadKeeper();
    scene.intro->StartIntro();
    scene.StepSeconds(1.0f);
    EXPECT_FALSE(scene.intro->frameAfterArenaLoaded) << "no arena yet";
    EXPECT_TRUE(scene.PansOff());
    scene.LoadArena();
    const float loaded = static_cast<float>(engine::Time::timeAsDouble());
    scene.harness.Step();
    scene.harness.Step();
    EXPECT_TRUE(scene.intro->frameAfterArenaLoaded);
    EXPECT_TRUE(scene.intro->skipTextRef.Get()->gameObject()->activeSelf()) << "the skip hint shows";
    EXPECT_TRUE(scene.cameras->userPanCamera.Get()->enabled());
    ASSERT_TRUE(scene.harness.StepUntil([&] { return !scene.intro->WillShowIntro(); }, 64 * 20));
    const float ended = static_cast<float>(engine::Time::timeAsDouble());

    // Fatal on a mismatch, since the next lines index both stage times. The third pan ends without
    // a stage call, so two entries are the full list.
    ASSERT_EQ(scene.stages, (std::vector<int>{0, 1}));
    constexpr float kFrames = 3.0f * RigScene::kStep;  // the waits for the arena and each pan's frames
    // Each pan takes 0.5 + 2 + 1 = 3.5 s, so the ends fall at 3.5, 7.0 and 10.5 s. The slack grows
    // to 3, 6 and 9 steps, as each pan can add frames.
    EXPECT_NEAR(scene.stageTimes[0] - loaded, 3.5f, kFrames);
    EXPECT_NEAR(scene.stageTimes[1] - loaded, 7.0f, 2.0f * kFrames);
    EXPECT_NEAR(ended - loaded, 10.5f, 3.0f * kFrames);
    EXPECT_EQ(scene.hud->opens, 1);
    EXPECT_TRUE(scene.PansOff());
    EXPECT_FALSE(scene.intro->skipTextRef.Get()->gameObject()->activeSelf());
    scene.StepSeconds(1.0f);
    EXPECT_EQ(scene.hud->opens, 1);
}

// A pan camera without a dolly ends at once and stays off, so the intro goes straight to the next stage.
TEST(MatchIntro, APanWithoutADollyIsSkippedAtOnce) {
    IntroScene scene;
    engine::Destroy(scene.cameras->opponentPanCamera.Get()->gameObject()->GetComponent<engine::DollyBody>());
    scene.LoadArena();
    scene.intro->StartIntro();
    // Stops at the second stage call, when the keeper's pan has just begun. No keeper is loaded
    // here, so the pans must run without his model.
    ASSERT_TRUE(scene.harness.StepUntil([&] { return scene.stages.size() == 2; }, 64 * 10));
    EXPECT_FLOAT_EQ(scene.stageTimes[1], scene.stageTimes[0]) << "stage 1 follows stage 0 in the same frame";
    EXPECT_FALSE(scene.cameras->opponentPanCamera.Get()->enabled());
    EXPECT_TRUE(scene.cameras->goalKeeperPanCamera.Get()->enabled());
}

// The flags say what has come in before the tap. The name ends up in the test's name, where
// googletest takes letters, digits and underscores and wants no duplicates.
struct TapCase {
    const char* name;
    bool arena;
    bool frameAfter;
    bool keeperModel;
    bool reacts;
};

class IntroTaps : public ::testing::TestWithParam<TapCase> {};

// A tap skips only from the frame after the arena came in, and only once the keeper's model is there.
TEST_P(IntroTaps, ReactOnlyOnceTheArenaAndTheKeeperAreIn) {
    const TapCase& c = GetParam();
    IntroScene scene;
    if (c.keeperModel) scene.LoadKeeper();
    scene.intro->StartIntro();
    if (c.arena) scene.LoadArena();
    // The first test also steps two frames before it expects frameAfterArenaLoaded. Without them
    // the arena is loaded, but the tap must still be refused.
    if (c.frameAfter) scene.harness.StepFrames(2);
    EXPECT_EQ(scene.intro->ReactToClick(), c.reacts);
    // Even an accepted tap does not end the intro by itself; SkipIntro() is a separate step.
    EXPECT_TRUE(scene.intro->WillShowIntro());
}

INSTANTIATE_TEST_SUITE_P(Moments, IntroTaps,
                         ::testing::Values(TapCase{"before_the_arena", false, false, true, false},
                                           TapCase{"before_the_frame_after_it", true, false, true, false},
                                           TapCase{"before_the_keeper_model", true, true, false, false},
                                           TapCase{"all_in", true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The seconds choose the pan: at 3.5 s each, 1 s falls in the first, 5 s in the second (3.5 to 7)
// and 8 s in the third (7 to 10.5). The stages are those told by then: none, {0} and {0, 1}.
struct SkipCase {
    const char* name;
    float secondsIntoTheIntro;
    std::vector<int> stages;
    bool keeperSequence;
};

class IntroSkip : public ::testing::TestWithParam<SkipCase> {};

// A skip ends the intro at once: no more stages, the pans off, the panel open once; the keeper laughs
// only when his pan had begun.
TEST_P(IntroSkip, CompletesOnceAndLetsTheKeeperLaughOnlyFromHisPan) {
    const SkipCase& c = GetParam();
    IntroScene scene;
    scene.LoadKeeper();
    scene.LoadArena();
    scene.intro->StartIntro();
    scene.harness.StepFrames(2);
    // Asked for during the first pan in every case; the request must be dropped, not kept for
    // later, as the zero count below checks.
    scene.intro->PlayGoalkeeperLaugh();
    scene.StepSeconds(c.secondsIntoTheIntro);
    ASSERT_TRUE(scene.intro->ReactToClick());
    scene.intro->SkipIntro();
    EXPECT_FALSE(scene.intro->WillShowIntro());
    EXPECT_TRUE(scene.PansOff());
    EXPECT_EQ(scene.hud->opens, 1);
    EXPECT_EQ(scene.intro->goalkeeperSequence, c.keeperSequence);
    // Longer than all three pans together, so a pan or stage call that outlived the skip would
    // show by now.
    scene.StepSeconds(12.0f);
    EXPECT_EQ(scene.stages, c.stages) << "nothing is told after the skip";
    EXPECT_EQ(scene.hud->opens, 1);
    EXPECT_TRUE(scene.PansOff()) << "a pan left running keeps its camera off";
    EXPECT_EQ(scene.Laughs(), 0u) << "a laugh before the keeper's pan plays nothing";
    // The same call now depends on where the skip came: after 8 s one laugh is logged, after 1 s
    // or 5 s none.
    scene.intro->PlayGoalkeeperLaugh();
    scene.harness.Step();
    EXPECT_EQ(scene.Laughs(), c.keeperSequence ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Moments, IntroSkip,
                         ::testing::Values(SkipCase{"in_the_players_pan", 1.0f, {}, false},
                                           SkipCase{"in_the_opponents_pan", 5.0f, {0}, false},
                                           SkipCase{"in_the_keepers_pan", 8.0f, {0, 1}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
