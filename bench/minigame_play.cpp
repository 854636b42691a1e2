// A whole headless minigame of each mode, from the handed-over model to the end screen: ten shots drawn
// from the ball to points of the goal, on frames of one physics step (0.02 s). The counter
// "game_per_real" is how many seconds of game time one second of real time plays.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/input/InputScript.h"
#include "engine/math/Random.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "frame/boot/SceneTransitionManager.h"
#include "match/Initialiser.h"
#include "match/MatchLayers.h"
#include "match/ball/BallController.h"
#include "match/ball/BallPhysicsController.h"
#include "match/model/MatchRandom.h"
#include "match/model/MinigameGameModeData.h"
#include "match/shot/InputManager.h"
#include "scenes/minigames/MinigameScenes.h"

namespace {

using engine::Vector3;
using Mode = scenes::MinigameScenes::Mode;
using Tier = Online::Server::Models::MinigameTier;

// Both the harness's frame length and the factor that turns counted frames back into game seconds,
// so the two cannot drift apart.
constexpr float kStep = 0.02f;
constexpr int kShots = 10;

// Builds the mode's data with one local player of fixed stats, so runs of a mode start alike. A
// new mode needs its own case, because the model is used straight after the switch.
std::shared_ptr<MinigameGameModeData> ModelFor(Mode mode) {
    std::shared_ptr<MinigameGameModeData> model;
    switch (mode) {
        case Mode::Curve:
            model = std::make_shared<MinigameCurveShotData>(Tier::Tier1);
            break;
        case Mode::Power:
            model = std::make_shared<MinigamePowerShotData>(Tier::Tier1);
            break;
        case Mode::Targets:
            model = std::make_shared<MinigameTargetsData>(Tier::Tier1);
            break;
        case Mode::JustShooting:
            model = std::make_shared<MinigameJustShootingData>(Tier::Tier1);
            break;
    }
    auto player = std::make_shared<PlayerData>();
    player->isLocalPlayer = true;
    player->characterId = "Male_Human";
    player->stats = {{PlayerData::CharacterStatEnum::Power, 70},
                     {PlayerData::CharacterStatEnum::Accuracy, 65},
                     {PlayerData::CharacterStatEnum::Curvature, 50}};
    model->LoadFakePlayer(player);
    // The same constant bounds the shot loop in PlayOnce, so the model and the loop agree on the
    // game's length.
    model->totalAllowedShotCount = kShots;
    return model;
}

// Plays one game; the game seconds it took.
double PlayOnce(Mode mode) {
    // Declared before the input script that refers to it, so it is also destroyed after it.
    engine::testing::Harness harness{kStep};
    engine::testing::InputScript input{harness};
    engine::Device::SetScreenSize(1080, 1920);
    // The fixed seed is set before the scene is built, so each game starts from the same random
    // sequence.
    MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(7u));
    MatchLayers::RegisterLayerNames();
    engine::GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
    const scenes::MinigameScenes::Built built = scenes::MinigameScenes::Build(mode);
    auto model = ModelFor(mode);
    built.initialiser->SetGameModeDataOwnership(model);
    // A drag can start a shot when there is kick data, the input takes drags and no kick is
    // running. The kick data is tested first, and the shot loop reads its position.
    const auto ready = [&] {
        return built.controller->kickEventData && built.input->processDrag && !built.controller->IsKicking();
    };
    int frames = 0;
    // The condition is tested before each step, so one that already holds costs no frames. The cap
    // of 3000 frames, 60 s of game time, lets a stalled game end.
    const auto stepUntil = [&](auto condition) {
        for (int i = 0; i < 3000 && !condition(); ++i, ++frames) harness.Step();
    };
    stepUntil(ready);
    // Points in the plane z = 30, taken in turn: of ten shots, shots 0, 3, 6 and 9 go to the first
    // point and three go to each of the others.
    const Vector3 aims[] = {{0.0f, 1.0f, 30.0f}, {-2.0f, 1.5f, 30.0f}, {2.0f, 1.2f, 30.0f}};
    for (int shot = 0; shot < kShots && !built.controller->EndScreenOpened(); ++shot) {
        const Vector3 ball = built.controller->kickEventData->kickPosition;
        // Puts the camera 8 behind the ball on the line from the goal, and 3 above it. For a ball
        // at (0, 0.1, 5), back flattens to (0, 0, -25) and the camera stands at (0, 3.1, -3).
        Vector3 back = ball - Vector3(0.0f, 1.2f, 30.0f);
        back.y = 0.0f;
        built.camera->transform()->SetPosition(ball + Vector3::Normalize(back) * 8.0f +
                                               Vector3(0.0f, 3.0f, 0.0f));
        built.camera->transform()->LookAt({0.0f, 1.2f, 30.0f});
        // Both ends of the drag are projected through the camera, so it must be placed and turned
        // first.
        const Vector3 from =
            built.camera->WorldToScreenPoint(built.ball->PhysicsController()->BallTransform()->position());
        const Vector3 to = built.camera->WorldToScreenPoint(aims[shot % 3]);
        input.Drag({from.x, from.y}, {to.x, to.y}, 20);
        // stepUntil counts its own frames; those of the drag are added by hand and must match its
        // last argument.
        frames += 20;
        const int before = shot;
        // Being ready is not enough, as that may still hold from before the kick; the shot count
        // must have passed this shot's index too. The end screen also ends the wait, since no
        // further shot follows it.
        stepUntil([&] {
            return built.controller->EndScreenOpened() || (model->currentShotCount > before && ready());
        });
    }
    // The seed source and the screen size outlive this function, so both are put back before the
    // next game.
    MatchRandom::SetSeedSource(nullptr);
    engine::Device::ResetForTesting();
    return frames * static_cast<double>(kStep);
}

void BM_MinigameGame(benchmark::State& state) {
    const Mode mode = static_cast<Mode>(state.range(0));
    double gameSeconds = 0.0;
    double realSeconds = 0.0;
    for (auto _ : state) {
        // The clock spans all of PlayOnce, so game_per_real includes building the scene and
        // tearing it down.
        const auto start = std::chrono::steady_clock::now();
        gameSeconds += PlayOnce(mode);
        realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["game_per_real"] = realSeconds > 0.0 ? gameSeconds / realSeconds : 0.0;
    state.SetLabel(scenes::MinigameScenes::SceneName(mode));
}

// Each argument is cast straight to a Mode, so the range has to follow the enumeration's values.
BENCHMARK(BM_MinigameGame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
