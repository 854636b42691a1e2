#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameLauncher.h"
#include "app/GameSettings.h"
#include "app/window/WindowedGame.h"
#include "engine/core/GameObject.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/desktop/Picture.h"
#include "engine/math/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/testing/Harness.h"
#include "engine/text/WallClock.h"
#include "engine/ui/RectTransform.h"
#include "frame/boot/GameFlowLinks.h"
#include "frame/boot/RebootManager.h"
#include "frame/prefs/PrefsTestSupport.h"
#include "frame/spine/ContentPaths.h"
#include "online/AzureSdkEndpoints.h"
#include "online/session/AzureOnlineManager.h"
#include "support/FrameStepping.h"
#include "support/LaunchedGame.h"
#include "support/TempFolder.h"

namespace window_test {

inline bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// An 8-bit colour as the window draws it.
struct Rgb {
    int r, g, b;
};

inline Rgb ToRgb(engine::Color c) {
    const auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

inline Rgb PixelAt(const engine::Picture& p, int x, int yFromBottom) {
    const std::size_t i = (static_cast<std::size_t>(p.height - 1 - yFromBottom) * p.width + x) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

inline bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// An object by its root's name and its path below it; null when either is missing.
inline engine::GameObject* Child(const char* root, const char* path) {
    engine::GameObject* go = engine::GameObject::Find(root);
    if (!go) return nullptr;
    engine::Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// The screen box (pixels, bottom-left origin) of a UI object.
inline engine::Rect ScreenRect(engine::GameObject* go) {
    const auto corners = engine::RectTransform::Ensure(go)->GetWorldCorners();
    return engine::Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}

// Pixels inside the object's rectangle on screen that match.
inline int CountPixels(const engine::Picture& frame, engine::GameObject* go,
                       const std::function<bool(Rgb)>& match) {
    const engine::Rect r = ScreenRect(go);
    int count = 0;
    for (int y = static_cast<int>(std::ceil(r.yMin())); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(std::ceil(r.xMin())); x < static_cast<int>(r.xMax()); ++x)
            if (match(PixelAt(frame, x, y))) ++count;
    return count;
}

// Pixels of the colour (within 6 per channel) inside the object's rectangle on screen.
inline int CountColour(const engine::Picture& frame, engine::GameObject* go, engine::Color colour) {
    const Rgb want = ToRgb(colour);
    return CountPixels(frame, go, [want](Rgb p) { return Near(p, want, 6); });
}

inline bool Light(Rgb p) {
    return p.r >= 200 && p.g >= 200 && p.b >= 200;
}

// Near-white pixels inside the object's rectangle on screen: the glyphs of a white text.
inline int CountWhite(const engine::Picture& frame, engine::GameObject* go) {
    return CountPixels(frame, go, Light);
}

// Which context a window test opens: OpenGL 3.3 core or OpenGL ES 3.0.
struct ContextCase {
    const char* name;
    bool gles;
};

// A bare window of the front end on the engine's test harness (no game), of the context the parameter names;
// a frame is drawn by Draw() and read back.
class ContextWindowTest : public ::testing::TestWithParam<ContextCase> {
protected:
    explicit ContextWindowTest(int width = 400, int height = 400) : width_(width), height_(height) {}

    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no display (the window tests run under xvfb-run)";
        engine::DesktopOptions options;
        options.window.width = width_;
        options.window.height = height_;
        options.window.gles = GetParam().gles;
        options.contentFolder = ContentPaths::Root();
        options.audio = false;
        std::string error;
        front = engine::DesktopFrontEnd::Create(harness.runtime(), options, &error);
        ASSERT_NE(front, nullptr) << error;
    }
    void TearDown() override {
        front.reset();
        engine::Device::ResetForTesting();
    }

    engine::Picture Draw() {
        front->PumpEvents();
        harness.Step();
        return front->ReadFrame();
    }

    engine::testing::Harness harness;
    std::unique_ptr<engine::DesktopFrontEnd> front;

private:
    int width_;
    int height_;
};

// SDL's disk audio driver while it lives: the device writes the mix (32-bit floats) to the file in real
// time, as a sound card would play it.
class DiskAudio {
public:
    explicit DiskAudio(std::string file) : file_(std::move(file)) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }
    ~DiskAudio() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    // The samples written so far.
    std::vector<float> Samples() const {
        const auto bytes = engine::Files::ReadAllBytes(file_);
        std::vector<float> samples(bytes ? bytes->size() / sizeof(float) : 0);
        if (!samples.empty()) std::memcpy(samples.data(), bytes->data(), samples.size() * sizeof(float));
        return samples;
    }
    static float Peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
        float peak = 0.0f;
        for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        return peak;
    }

private:
    std::string file_;
};

// The whole game in a real window against the in-process stand-in, with a data folder and preferences of
// the test's own. Frames are driven by hand on the harness clock; worker jobs (HTTP, files) are waited for
// before each frame, as in the headless start-up tests. What comes from outside the process (the X server's
// events, the audio device) is waited for with bounded waits.
class WindowGameTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no display (the window tests run under xvfb-run)";
        engine::Device::ResetForTesting();
        engine::Random::SetShared(std::make_shared<engine::RandomSource>(20240501u));
        RebootManager::isReboot = false;
    }

    void TearDown() override {
        if (harness) {
            // The session owner goes first, so its client stops before the stand-in does.
            if (AzureOnlineManager* online = AzureOnlineManager::instance())
                engine::DestroyImmediate(online->gameObject());
            test_support::SettleWork(*harness);
        }
        front.reset();
        harness.reset();
        launcher.reset();
        test_support::ForgetLaunchedGame();
        // A test may have driven the device clock.
        engine::WallClock::Set(nullptr);
    }

    // The game command's start with the window: stand-in, window, first scene. The player is a returning
    // one by default, whose start-up ends at the menu (a new one plays the intro match first). `beforeBoot`
    // runs once the stand-in and the window exist, before the first scene.
    void Launch(bool acceptTerms, bool returningPlayer = true, const std::function<void()>& beforeBoot = {}) {
        GameSettings settings;
        settings.headless = false;
        settings.acceptTerms = acceptTerms;
        settings.returningPlayer = returningPlayer;
        settings.dataDir = folder / "data";
        settings.cacheDir = folder / "cache";
        launcher = std::make_unique<GameLauncher>(settings);
        std::string error;
        ASSERT_EQ(launcher->Prepare(&error), 0) << error;
        harness = std::make_unique<engine::testing::Harness>(kFrame);
        front = engine::DesktopFrontEnd::Create(harness->runtime(), GameDesktopOptions(launcher->settings()),
                                                &error);
        ASSERT_NE(front, nullptr) << error;
        if (beforeBoot) beforeBoot();
        launcher->Boot();
    }

    // One frame: the last one shown, worker results in, SDL's events taken, the engine stepped (and drawn).
    // The frame drawn can be read back until the next call.
    void Frame(float dt = kFrame) {
        if (drawn_) front->Present();
        engine::ThreadPool::Shared().WaitIdle();
        front->PumpEvents();
        harness->Step(dt);
        launcher->AfterFrame();
        drawn_ = true;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // At the menu, and `frames` frames there.
    bool AtMenuSettled(int frames = 60) {
        return FramesUntil([&] { return launcher->reachedMenu() && launcher->framesAtMenu() >= frames; });
    }

    // Writes the frame into the test's folder, and also under WINDOW_SHOT_DIR when set, for a person to
    // look at.
    void Keep(const engine::Picture& frame, const std::string& name) {
        ASSERT_TRUE(engine::Pictures::WritePng(folder / name, frame));
        if (const char* dir = std::getenv("WINDOW_SHOT_DIR"))
            engine::Pictures::WritePng(std::string(dir) + "/" + name, frame);
    }

    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600, float dt = kFrame) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame(dt);
        }
        return done();
    }

    // Pumps SDL's events until `count` events of the type have been seen, for at most `seconds` of real time.
    bool PumpUntilSeen(std::uint32_t type, int count, double seconds = 5.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (front->eventsSeen(type) < count) {
            if (std::chrono::steady_clock::now() > until) return false;
            front->PumpEvents();
            SDL_Delay(5);
        }
        return true;
    }

    // Runs xdotool against the game's window; bounded by `timeout`, so a stuck X server fails the test.
    int Xdotool(const std::string& arguments) {
        const std::string command = "timeout 10 xdotool " + arguments + " >/dev/null 2>&1";
        return std::system(command.c_str());
    }

    // Window coordinates (SDL's: top-left origin, screen units) of a point of the screen in pixels.
    void ToWindow(engine::Vector2 pixel, int& x, int& y) {
        engine::DesktopWindow& w = front->window();
        x = static_cast<int>(pixel.x * w.windowWidth() / w.drawableWidth());
        y = static_cast<int>((w.drawableHeight() - pixel.y) * w.windowHeight() / w.drawableHeight());
    }

    // A real click of the X server's pointer in the middle of the object; true once SDL has seen the release.
    bool ClickOn(engine::GameObject* go) {
        const engine::Rect r = ScreenRect(go);
        int x = 0, y = 0;
        ToWindow(r.center(), x, y);
        const int releases = front->eventsSeen(SDL_MOUSEBUTTONUP);
        const std::string window = std::to_string(front->window().nativeWindowId());
        if (Xdotool("mousemove --sync --window " + window + " " + std::to_string(x) + " " +
                    std::to_string(y) + " click 1") != 0)
            return false;
        return PumpUntilSeen(SDL_MOUSEBUTTONUP, releases + 1);
    }

    test_support::TempFolder folder;
    prefs_test::PrefsFolder prefs;
    std::unique_ptr<GameLauncher> launcher;
    std::unique_ptr<engine::testing::Harness> harness;
    std::unique_ptr<engine::DesktopFrontEnd> front;

private:
    bool drawn_ = false;
};

}  // namespace window_test
