// The desktop 3D pass per frame: turning a free-kick scene (pitch, goal frame and net, a wall of four,
// keeper, shooter, ball with its trail, the drawn stroke) into its draw list, headless; and, when a display
// is there, the whole frame drawn and finished by the driver at 540x960 (frames per second as a counter),
// and the game's intro match played in a 540x960 window: the work of a frame (events, step, present) in
// milliseconds and the unpaced frame rate it allows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "GameInWindow.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/desktop/SceneDrawListBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/Harness.h"
#include "frame/spine/ContentPaths.h"
#include "match/Initialiser.h"

namespace {

using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

template <class Renderer = engine::MeshRenderer>
GameObject* Part(const char* name, GameObject* parent, PrimitiveType type, Vector3 at, Vector3 scale,
                 engine::Color color) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<engine::MeshFilter>(type);
    go->AddComponent<Renderer>()->material().SetColor(color);
    return go;
}

void Figure(const char* name, Vector3 at, engine::Color shirt) {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Figure");
        c->AddState(engine::AnimatorState{"Idle", 2.0f, 1.0f, true, {}});
        return c;
    }();
    GameObject* root = GameObject::Create(name);
    root->transform()->SetPosition(at);
    root->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controller);
    using Skinned = engine::SkinnedMeshRenderer;
    Part<Skinned>("Torso", root, PrimitiveType::Capsule, {0, 1.2f, 0}, {0.45f, 0.35f, 0.3f}, shirt);
    Part<Skinned>("Head", root, PrimitiveType::Sphere, {0, 1.68f, 0}, {0.24f, 0.24f, 0.24f},
                  {0.9f, 0.7f, 0.5f});
    for (float side : {-1.0f, 1.0f}) {
        Part<Skinned>(side < 0 ? "LeftLeg" : "RightLeg", root, PrimitiveType::Capsule,
                      {side * 0.12f, 0.45f, 0}, {0.16f, 0.45f, 0.16f}, engine::Color::White());
        Part<Skinned>(side < 0 ? "LeftArm" : "RightArm", root, PrimitiveType::Capsule,
                      {side * 0.32f, 1.2f, 0}, {0.12f, 0.35f, 0.12f}, shirt);
    }
}

void Bar(GameObject* goal, Vector3 at, float length, int axis) {
    GameObject* bar = GameObject::Create("Bar", goal->transform());
    bar->SetTag("Gates");
    bar->transform()->SetLocalPosition(at);
    auto* capsule = bar->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.06f);
    capsule->SetHeight(length);
    capsule->SetDirection(axis);
}

void Net(GameObject* goal, Vector3 at, Vector3 size) {
    GameObject* panel = GameObject::Create("Net", goal->transform());
    panel->SetTag("Net");
    panel->transform()->SetLocalPosition(at);
    panel->AddComponent<engine::BoxCollider>()->SetSize(size);
}

void BuildMatchScene() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(engine::Camera::MainCameraTag);
    cameraObject->transform()->SetPosition({0, 2, -5.5f});
    cameraObject->AddComponent<engine::Camera>();
    GameObject* goal = GameObject::Create("Gates");
    goal->transform()->SetPosition({0, 0, 25});
    Bar(goal, {-3.72f, 1.28f, 0}, 2.56f, 1);
    Bar(goal, {3.72f, 1.28f, 0}, 2.56f, 1);
    Bar(goal, {0, 2.5f, 0}, 7.56f, 0);
    Net(goal, {0, 1.22f, 2.05f}, {7.52f, 2.44f, 0.1f});
    Net(goal, {-3.71f, 1.22f, 1.0f}, {0.1f, 2.44f, 2.0f});
    Net(goal, {3.71f, 1.22f, 1.0f}, {0.1f, 2.44f, 2.0f});
    Net(goal, {0, 2.49f, 1.0f}, {7.32f, 0.1f, 2.0f});
    Figure("Keeper", {0, 0, 24.5f}, {0.1f, 0.6f, 0.5f});
    Figure("Shooter", {-0.5f, 0, -1.0f}, {0.2f, 0.4f, 0.9f});
    for (int i = 0; i < 4; ++i)
        Part("Wall", nullptr, PrimitiveType::Capsule, {-1.2f + 0.6f * i, 0.9f, 9.15f}, {0.5f, 0.9f, 0.4f},
             {0.8f, 0.1f, 0.1f});
    GameObject* ball = GameObject::Create("Ball");
    ball->SetTag("Ball");
    ball->transform()->SetPosition({0, 0.115f, 0});
    Part("Model", ball, PrimitiveType::Sphere, {}, {0.23f, 0.23f, 0.23f}, engine::Color::White());
    auto* trail = ball->AddComponent<engine::TrailRenderer>();
    trail->SetWidthMultiplier(0.15f);
    GameObject* stroke = GameObject::Create("Stroke");
    auto* line = stroke->AddComponent<engine::LineRenderer>();
    std::vector<Vector3> points;
    for (int i = 0; i < 40; ++i) points.push_back({0.05f * i, 0.2f + 0.05f * i, 2.0f});
    line->SetPositions(points);
    line->SetWidthMultiplier(0.05f);
}

void BM_BuildSceneList(benchmark::State& state) {
    engine::testing::Harness harness;
    engine::Device::SetScreenSize(540, 960);
    BuildMatchScene();
    // The ball's trail: it moves a metre a frame for 30 frames.
    for (int i = 0; i < 30; ++i) {
        GameObject::Find("Ball")->transform()->SetPosition(
            {0.1f * i, 0.115f + 0.05f * i, static_cast<float>(i)});
        harness.Step();
    }
    const engine::SceneDrawListBuilder builder(
        engine::ArenaPalette::Load(ContentPaths::Resolve("environment/ArenaPalettes.json")));
    std::size_t meshes = 0, flats = 0;
    for (auto _ : state) {
        engine::SceneDrawList list = builder.Build();
        meshes = list.views.front().meshes.size();
        flats = list.views.front().flats.size() + list.views.front().arena->vertices.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["meshes"] = static_cast<double>(meshes);
    state.counters["flatVertices"] = static_cast<double>(flats);
    engine::Device::ResetForTesting();
}
BENCHMARK(BM_BuildSceneList)->Unit(benchmark::kMicrosecond);

// The whole frame in a 540x960 window (3D pass, then the empty UI), finished by the driver each time.
void BM_DrawFrameInWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    engine::testing::Harness harness;
    engine::DesktopOptions options;
    options.window.width = 540;
    options.window.height = 960;
    options.contentFolder = ContentPaths::Root();
    options.audio = false;
    std::string error;
    std::unique_ptr<engine::DesktopFrontEnd> front =
        engine::DesktopFrontEnd::Create(harness.runtime(), options, &error);
    if (!front) {
        state.SkipWithError(error.c_str());
        return;
    }
    BuildMatchScene();
    for (auto _ : state) {
        front->PumpEvents();
        harness.Step();
        front->window().gl().Finish();
        front->Present();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["scenePassCpuMs"] = front->averageScenePassMilliseconds();
    front.reset();
    engine::Device::ResetForTesting();
}
BENCHMARK(BM_DrawFrameInWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new player's intro match from its start, a scripted player shooting: the opening pan, the camera's turn
// to the shooter and the first turns, one frame an iteration; as the game runs it (a frame that would draw
// the picture already on screen is not drawn), and with every frame drawn.
void BM_MatchInWindow(benchmark::State& state) {
    const std::unique_ptr<bench_support::GameInWindow> game =
        bench_support::GameInWindow::LaunchOrSkip(state, false);
    if (!game) return;
    if (!game->FramesUntil([] { return Initialiser::instance() && Initialiser::instance()->IsInitialzed(); },
                           6000)) {
        state.SkipWithError("the intro match never started");
        return;
    }
    game->front().SetReusingFrames(state.range(0) != 0);
    game->Warm(10);
    bench_support::FrameMeter meter(*game);
    for (auto _ : state) meter.Frame();
    meter.Report(state);
}
BENCHMARK(BM_MatchInWindow)
    ->ArgName("reusing")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);

}  // namespace
