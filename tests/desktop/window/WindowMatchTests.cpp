#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "desktop/window/WindowTestSupport.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "match/Initialiser.h"
#include "match/ball/BallController.h"
#include "match/ball/BallPhysicsController.h"
#include "match/field/GatesController.h"
#include "match/shot/InputManager.h"
#include "match/shot/KickControllerBase.h"
#include "match/shot/LineDrawingController.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using window_test::PixelAt;
using window_test::Rgb;

bool Bright(Rgb p) {
    return p.r >= 180 && p.g >= 180 && p.b >= 180;
}

// Bright pixels within a few pixels of a point of the screen (a ball's band, a post's edge may sit on it).
int BrightAround(const engine::Picture& frame, Vector2 at, int radius) {
    int count = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
            if (x >= 0 && y >= 0 && x < frame.width && y < frame.height && Bright(PixelAt(frame, x, y)))
                ++count;
        }
    return count;
}

// The intro match of a first launch, played in the window with the X server's real pointer: what the
// shooter's camera shows, a drag from the ball that shoots, and the kick heard in SDL's disk audio output.
class WindowMatchTest : public window_test::WindowGameTest {
protected:
    void SetUp() override {
        window_test::WindowGameTest::SetUp();
        if (IsSkipped()) return;
        audio = std::make_unique<window_test::DiskAudio>(folder / "mix.raw");
        engine::Preferences::SetInt(PlayerPreferencesManager::SoundOnKey, 1);
        engine::Preferences::SetInt(PlayerPreferencesManager::MusicOnKey, 0);
    }
    void TearDown() override {
        window_test::WindowGameTest::TearDown();
        audio.reset();
    }

    static KickControllerBase* Kick() {
        const Initialiser* initialiser = Initialiser::instance();
        return initialiser ? initialiser->activeKickController.Get() : nullptr;
    }
    static bool ShotCanBeDrawn() {
        const Initialiser* initialiser = Initialiser::instance();
        const InputManager* input = initialiser ? initialiser->inputManager.Get() : nullptr;
        const KickControllerBase* kick = Kick();
        return input && input->processDrag && input->gameObject()->activeInHierarchy() && kick &&
               !kick->IsKicking() && kick->ballController && engine::Camera::main() &&
               GatesController::instance();
    }
    static Vector3 BallPosition() {
        const BallPhysicsController* ball = Kick()->ballController->PhysicsController();
        return ball && ball->BallTransform() ? ball->BallTransform()->position()
                                             : Kick()->ballController->transform()->position();
    }
    static Vector2 OnScreen(Vector3 world) {
        const Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    // Moves the real pointer to a screen pixel (optionally pressing or releasing the button there) and waits
    // until SDL has seen it.
    bool Pointer(Vector2 pixel, const char* button) {
        int x = 0, y = 0;
        ToWindow(pixel, x, y);
        const std::string window = std::to_string(front->window().nativeWindowId());
        const std::uint32_t type = std::strcmp(button, "mousedown") == 0 ? SDL_MOUSEBUTTONDOWN
                                   : std::strcmp(button, "mouseup") == 0 ? SDL_MOUSEBUTTONUP
                                                                         : SDL_MOUSEMOTION;
        const int seen = front->eventsSeen(type);
        // The release comes where the last move left the pointer (a move to where it is would never sync).
        std::string command = type == SDL_MOUSEBUTTONUP ? std::string("mouseup 1")
                                                        : "mousemove --sync --window " + window + " " +
                                                              std::to_string(x) + " " + std::to_string(y);
        if (type == SDL_MOUSEBUTTONDOWN) command += " mousedown 1";
        if (Xdotool(command) != 0) return false;
        return PumpUntilSeen(type, seen + 1);
    }

    std::unique_ptr<window_test::DiskAudio> audio;
};

TEST_F(WindowMatchTest, TheShootersViewShowsBallAndPostsAndARealDragShoots) {
    Launch(true, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(front->audio(), nullptr) << "the disk audio driver did not open";
    ASSERT_TRUE(FramesUntil(ShotCanBeDrawn, 3000)) << "the intro match never let the player shoot";
    Frame();

    // The shooter's view: the ball where the camera projects it, the white frame at the posts.
    const Vector3 ballAt = BallPosition();
    const engine::Picture view = front->ReadFrame();
    Keep(view, "shooter.png");
    const Vector2 ballPixel = OnScreen(ballAt);
    EXPECT_GE(BrightAround(view, ballPixel, 2), 5)
        << "no ball colour at " << ballPixel.x << "," << ballPixel.y;
    const GatesController* gates = GatesController::instance();
    for (const char* name : {"Goal_Standard/PostLeft", "Goal_Standard/PostRight"}) {
        engine::Transform* post = gates->transform()->Find(name);
        ASSERT_NE(post, nullptr) << name;
        const Vector2 at = OnScreen(post->position());
        EXPECT_GE(BrightAround(view, at, 1), 3) << name << " is not white at " << at.x << "," << at.y;
    }

    // A real drag from the ball, up and to the side, over several frames.
    const LineDrawingController* drawing = Initialiser::instance()->inputManager->lineDrawingController.Get();
    ASSERT_NE(drawing, nullptr);
    const std::size_t samplesBefore = audio->Samples().size();
    const std::size_t logBefore = engine::AudioLog::Current().size();
    ASSERT_TRUE(Pointer(ballPixel, "mousedown"));
    Frame();
    const Vector2 to =
        ballPixel + Vector2(static_cast<float>(view.width) * 0.15f, static_cast<float>(view.height) * 0.3f);
    int strokePoints = 0;
    std::size_t flatsWhileDrawing = 0;
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        ASSERT_TRUE(Pointer(Vector2::Lerp(ballPixel, to, static_cast<float>(i) / kSteps), ""));
        Frame();
        if (const engine::LineRenderer* line = drawing->m_lineRendererStroke.Get())
            strokePoints = std::max(strokePoints, line->positionCount());
        flatsWhileDrawing = std::max(flatsWhileDrawing, front->lastSceneList().views.back().flats.size());
    }
    ASSERT_TRUE(Pointer(to, "mouseup"));
    Frame();
    EXPECT_GE(strokePoints, 2) << "the stroke was never drawn";
    EXPECT_GT(flatsWhileDrawing, 0u) << "the line camera drew no stroke";
    ASSERT_TRUE(FramesUntil([] { return Kick() && Kick()->IsKicking(); }, 60))
        << "the kick controller got no shot";

    // The ball leaves its spot and a later frame shows it elsewhere.
    ASSERT_TRUE(FramesUntil([&] { return Vector3::Distance(BallPosition(), ballAt) > 3.0f; }, 300));
    const Vector3 later = BallPosition();
    const Vector2 laterPixel = OnScreen(later);
    const engine::Picture after = front->ReadFrame();
    Keep(after, "shot.png");
    const bool inView = engine::Camera::main()->WorldToScreenPoint(later).z > 0.0f && laterPixel.x >= 0 &&
                        laterPixel.y >= 0 && laterPixel.x < after.width && laterPixel.y < after.height;
    if (inView) {
        EXPECT_GE(BrightAround(after, laterPixel, 3), 3)
            << "no ball at " << laterPixel.x << "," << laterPixel.y;
    }
    EXPECT_LT(BrightAround(after, ballPixel, 1), 3) << "the ball still shows on its spot";

    // The kick was played and reached the device: a loud stretch after the drag.
    bool kickPlayed = false;
    const auto& log = engine::AudioLog::Current().entries();
    for (std::size_t i = logBefore; i < log.size(); ++i)
        kickPlayed |= log[i].clipId.starts_with("sfx_ball_foot");
    EXPECT_TRUE(kickPlayed);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    float peak = 0.0f;
    while (peak < 0.3f && std::chrono::steady_clock::now() < until) {
        const std::vector<float> samples = audio->Samples();
        peak = window_test::DiskAudio::Peak(samples, samplesBefore, samples.size());
        SDL_Delay(20);
    }
    EXPECT_GE(peak, 0.3f) << "the kick is not in the disk audio output";
}

}  // namespace
