#pragma once

// The whole game in a 540x960 window for the desktop benchmarks: booted against the in-process stand-in
// with folders and preferences of its own, each frame worked as the game's window loop works it (SDL's
// events, the engine's step, the hand-over to the screen) on a fixed clock, so one run replays the same
// frames. Worker jobs are waited for before each frame, outside the measured work.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameLauncher.h"
#include "app/GameSettings.h"
#include "app/ScriptedPlayer.h"
#include "app/window/WindowedGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/math/Random.h"
#include "engine/platform/Device.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/testing/Harness.h"
#include "frame/boot/RebootManager.h"
#include "frame/prefs/PrefsTestSupport.h"
#include "match/model/MatchRandom.h"
#include "online/session/AzureOnlineManager.h"
#include "support/LaunchedGame.h"
#include "support/TempFolder.h"

namespace bench_support {

class GameInWindow {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // The game up to its first scene, in a window of the size; null with the reason when no window opens.
    // A returning player's start ends at the menu; a new one plays the intro match first, for which a
    // scripted player is hired.
    static std::unique_ptr<GameInWindow> Launch(bool returningPlayer, std::string* error) {
        std::unique_ptr<GameInWindow> game(new GameInWindow());
        engine::Device::ResetForTesting();
        engine::Random::SetShared(std::make_shared<engine::RandomSource>(20240501u));
        RebootManager::isReboot = false;
        GameSettings settings;
        settings.headless = false;
        settings.acceptTerms = true;
        settings.returningPlayer = returningPlayer;
        settings.dataDir = game->folder_ / "data";
        settings.cacheDir = game->folder_ / "cache";
        game->launcher_ = std::make_unique<GameLauncher>(settings);
        if (game->launcher_->Prepare(error) != 0) return nullptr;
        game->harness_ = std::make_unique<engine::testing::Harness>(kFrame);
        engine::DesktopOptions options = GameDesktopOptions(game->launcher_->settings());
        options.audio = false;
        game->front_ = engine::DesktopFrontEnd::Create(game->harness_->runtime(), options, error);
        if (!game->front_) return nullptr;
        if (!returningPlayer) {
            MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(2u));
            engine::GameObject* go = engine::GameObject::Create("Autoplay");
            go->SetActive(false);
            auto* player = go->AddComponent<ScriptedPlayer>();
            player->seed = 2;
            go->SetActive(true);
            engine::DontDestroyOnLoad(go);
        }
        game->launcher_->Boot();
        return game;
    }

    // As Launch, for a benchmark: skips it with the reason when there is no display or no window.
    static std::unique_ptr<GameInWindow> LaunchOrSkip(benchmark::State& state, bool returningPlayer) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            state.SkipWithError("no display (run under xvfb-run)");
            return nullptr;
        }
        std::string error;
        std::unique_ptr<GameInWindow> game = Launch(returningPlayer, &error);
        if (!game) state.SkipWithError(error.c_str());
        return game;
    }

    ~GameInWindow() {
        if (harness_) {
            // The session owner goes first, so its client stops before the stand-in does.
            if (AzureOnlineManager* online = AzureOnlineManager::instance())
                engine::DestroyImmediate(online->gameObject());
            // Then what is still in flight lands, on frames that do not move the clock (bounded).
            for (int i = 0; i < 400; ++i) {
                engine::ThreadPool::Shared().WaitIdle();
                if (engine::MainThread::PendingCount() == 0) break;
                harness_->Step(0.0f);
            }
        }
        front_.reset();
        harness_.reset();
        launcher_.reset();
        MatchRandom::SetSeedSource(nullptr);
        test_support::ForgetLaunchedGame();
    }
    GameInWindow(const GameInWindow&) = delete;
    GameInWindow& operator=(const GameInWindow&) = delete;

    // What one frame's work took, in milliseconds of real time.
    struct FrameWork {
        double total = 0.0;  // events, step and present
        double present =
            0.0;  // of it, the hand-over to the screen (a software driver finishes drawing there)
    };

    FrameWork Frame() {
        engine::ThreadPool::Shared().WaitIdle();
        using clock = std::chrono::steady_clock;
        const auto started = clock::now();
        front_->PumpEvents();
        harness_->Step(kFrame);
        launcher_->AfterFrame();
        const auto stepped = clock::now();
        front_->Present();
        const auto ended = clock::now();
        return {std::chrono::duration<double, std::milli>(ended - started).count(),
                std::chrono::duration<double, std::milli>(ended - stepped).count()};
    }

    // Frames, drawn or not, until done() holds; false when it never did.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames, bool drawn = false) {
        front_->SetDrawing(drawn);
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        front_->SetDrawing(true);
        return done();
    }

    // The next `count` frames, drawn, their work left unmeasured.
    void Warm(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    GameLauncher& launcher() { return *launcher_; }
    engine::DesktopFrontEnd& front() { return *front_; }

private:
    GameInWindow() = default;

    test_support::TempFolder folder_;
    prefs_test::PrefsFolder prefs_;
    std::unique_ptr<GameLauncher> launcher_;
    std::unique_ptr<engine::testing::Harness> harness_;
    std::unique_ptr<engine::DesktopFrontEnd> front_;
};

// The measured frames of a run and what they cost, reported as the benchmark's counters: the work of a frame
// (mean and worst, milliseconds of real time), the unpaced frame rate the mean allows, the frames whose work
// alone overruns a 60 Hz frame; of the work, the render phase and the present; the draw calls a frame, and
// the share of frames not drawn again (they would have drawn the picture already on screen).
class FrameMeter {
public:
    explicit FrameMeter(GameInWindow& game)
        : game_(game),
          framesBefore_(game.front().framesDrawn()),
          renderBefore_(game.front().averageRenderMilliseconds() * framesBefore_),
          callsBefore_(game.front().drawCallsIssued()),
          reusedBefore_(game.front().framesReused()) {}

    void Frame() {
        const GameInWindow::FrameWork work = game_.Frame();
        work_.push_back(work.total);
        presentMs_ += work.present;
    }

    void Report(benchmark::State& state) const {
        const engine::DesktopFrontEnd& front = game_.front();
        const int drawn = front.framesDrawn() - framesBefore_;
        double sum = 0.0, worst = 0.0;
        int over = 0;
        for (double w : work_) {
            sum += w;
            worst = std::max(worst, w);
            if (w > 1000.0 / 60.0) ++over;
        }
        const double mean = work_.empty() ? 0.0 : sum / static_cast<double>(work_.size());
        state.counters["workMs"] = mean;
        state.counters["worstMs"] = worst;
        state.counters["unpacedFps"] = mean > 0.0 ? 1000.0 / mean : 0.0;
        state.counters["over60Hz"] = over;
        state.counters["presentMs"] = work_.empty() ? 0.0 : presentMs_ / static_cast<double>(work_.size());
        if (drawn > 0) {
            state.counters["renderMs"] =
                (front.averageRenderMilliseconds() * front.framesDrawn() - renderBefore_) / drawn;
            state.counters["drawCalls"] = static_cast<double>(front.drawCallsIssued() - callsBefore_) / drawn;
            state.counters["reused"] = static_cast<double>(front.framesReused() - reusedBefore_) / drawn;
        }
    }

private:
    GameInWindow& game_;
    int framesBefore_;
    double renderBefore_;
    long long callsBefore_;
    int reusedBefore_;
    std::vector<double> work_;
    double presentMs_ = 0.0;
};

}  // namespace bench_support
