// The desktop UI renderer's own work per frame, without a display: turning a screenful of UI into its draw
// list (images of every type, labels, masks); and, when a display is there, the game's menu in a 540x960
// window: the work of a frame (events, step, present) in milliseconds and the unpaced frame rate it allows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "GameInWindow.h"
#include "engine/core/GameObject.h"
#include "engine/desktop/UiDrawListBuilder.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace {

engine::GameObject* Node(const std::string& name, engine::GameObject* parent, float x, float y) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
    auto* rt = engine::RectTransform::Ensure(go);
    rt->SetSizeDelta({120.0f, 60.0f});
    rt->SetAnchoredPosition({x, y});
    return go;
}

// A menu-like screen: `tiles` panels, each with a background, an icon, a filled bar and a caption, every
// fourth inside a mask and the lot in a scrolling (rectangle-masked) list.
void BuildScreen(int tiles) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* list = Node("List", canvas, 0.0f, 0.0f);
    engine::RectTransform::Ensure(list)->SetSizeDelta({1000.0f, 1800.0f});
    list->AddComponent<engine::RectMask2D>();
    for (int i = 0; i < tiles; ++i) {
        const float x = static_cast<float>(i % 6) * 150.0f - 400.0f;
        const float y = static_cast<float>(i / 6) * 80.0f - 800.0f;
        engine::GameObject* tile = Node("Tile", list, x, y);
        tile->AddComponent<engine::Image>()->SetType(engine::Image::Type::Sliced);
        if (i % 4 == 0) tile->AddComponent<engine::Mask>();
        Node("Icon", tile, -30.0f, 0.0f)
            ->AddComponent<engine::Image>()
            ->SetSprite({"icon_gold_small", 64, 64});
        auto* bar = Node("Bar", tile, 0.0f, -20.0f)->AddComponent<engine::Image>();
        bar->SetType(engine::Image::Type::Filled);
        bar->SetFillMethod(engine::Image::FillMethod::Radial360);
        bar->SetFillAmount(0.6f);
        auto* caption = Node("Caption", tile, 0.0f, 10.0f)->AddComponent<engine::Label>();
        caption->SetFontSize(24.0f);
        caption->SetText("Tile <b>" + std::to_string(i) + "</b> reward");
    }
}

void BM_BuildDrawList(benchmark::State& state) {
    engine::testing::Harness harness;
    BuildScreen(static_cast<int>(state.range(0)));
    harness.Step();
    engine::SpriteTable sprites;
    engine::SpriteEntry icon;
    icon.id = "icon_gold_small";
    icon.shape = engine::SpriteEntry::Shape::Circle;
    sprites.Add(icon);
    engine::UiDrawListBuilder builder(&sprites, {});
    std::size_t commands = 0;
    for (auto _ : state) {
        engine::UiDrawList list = builder.Build();
        commands = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_BuildDrawList)->Arg(12)->Arg(60)->Arg(120)->Unit(benchmark::kMicrosecond);

// A returning player's menu, settled, one frame an iteration: as the game runs it (a frame that would draw
// the picture already on screen is not drawn), and with every frame drawn.
void BM_MenuInWindow(benchmark::State& state) {
    const std::unique_ptr<bench_support::GameInWindow> game =
        bench_support::GameInWindow::LaunchOrSkip(state, true);
    if (!game) return;
    GameLauncher& launcher = game->launcher();
    if (!game->FramesUntil([&] { return launcher.reachedMenu() && launcher.framesAtMenu() >= 60; }, 3000)) {
        state.SkipWithError("the menu was never reached");
        return;
    }
    game->front().SetReusingFrames(state.range(0) != 0);
    // Drawn frames before the measure: pictures decode and textures upload on their first frames.
    game->Warm(30);
    bench_support::FrameMeter meter(*game);
    for (auto _ : state) meter.Frame();
    meter.Report(state);
}
BENCHMARK(BM_MenuInWindow)
    ->ArgName("reusing")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(240);

}  // namespace
