/*
 * Pins down how audio sources keep time, layer sounds and report what they do, without needing
 * real sound output. Clips are registered with a name and a length, and stepping the harness by
 * quarter seconds moves the playback position, so each expected end can be worked out in whole
 * frames. Results are read from three places: the source's own state, the log of started sounds,
 * and a recording backend that notes the calls made to it. Clips and log belong to the current
 * runtime, which the harness provides, so a harness must exist before either is used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

using engine::AudioClip;
using engine::AudioClips;
using engine::AudioLog;
using engine::AudioSource;
using engine::GameObject;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The harness member is constructed before SetUp runs, so these go into the runtime the
        // test will use.
        AudioClips::Register({"kick", 1.0f});
        AudioClips::Register({"whistle", 0.5f});
        AudioClips::Register({"crowd", 2.0f});
    }

    // The game object owns the component; the returned pointer is good only as long as that object
    // lives.
    AudioSource* MakeSource(const std::string& name) {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }

    // A quarter second is exact in binary floating point and divides the clip lengths evenly:
    // whistle lasts 2 frames, kick 4 and crowd 8. Ends therefore fall on a frame with no rounding
    // slack.
    engine::testing::Harness harness{0.25f};
};

// Audio runs on unscaled time: the clip ends after its length whether the game runs or is paused.
class ClipEndTest : public AudioTest, public ::testing::WithParamInterface<float> {};

TEST_P(ClipEndTest, NonLoopingClipEndsAfterItsLengthOfUnscaledTime) {
    // At scale 0 game time stands still, so the 0.75 s position expected below can only come from
    // unscaled time.
    engine::Time::SetTimeScale(GetParam());
    AudioSource* source = MakeSource("sfx");
    source->SetClip("kick");
    source->Play();
    harness.StepFrames(3);  // 0.75 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.75f);
    harness.Step();  // 1.0 s
    EXPECT_FALSE(source->isPlaying());
    // A natural end rewinds: the position reads 0, not the clip's length.
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ClipEndTest, ::testing::Values(1.0f, 0.0f, 0.5f));

TEST_F(AudioTest, PitchShortensOrLengthensTheClipWhateverItsSign) {
    struct Case {
        float pitch;
        int framesPlaying;  // frames of 0.25 s still playing after
    };
    // The one-second kick lasts 1 / |pitch| seconds. At 2 or -2 that is 0.5 s, so it plays after
    // one frame and ends on the second; at 0.5 it is 2 s, so it plays after seven frames and ends
    // on the eighth.
    for (const Case c : {Case{2.0f, 1}, Case{-2.0f, 1}, Case{0.5f, 7}}) {
        AudioSource* source = MakeSource("sfx");
        source->SetClip("kick");
        source->SetPitch(c.pitch);
        source->Play();
        harness.StepFrames(c.framesPlaying);
        EXPECT_TRUE(source->isPlaying()) << c.pitch;
        harness.Step();
        EXPECT_FALSE(source->isPlaying()) << c.pitch;
    }
}

TEST_F(AudioTest, LoopingClipWrapsAndKeepsPlaying) {
    AudioSource* source = MakeSource("music");
    source->SetClip("whistle");
    source->SetLoop(true);
    source->Play();
    harness.StepFrames(5);  // 1.25 s into a 0.5 s clip
    EXPECT_TRUE(source->isPlaying());
    // Two full rounds take 1.0 s of the 1.25 s, which leaves 0.25 s into the third.
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioSource* source = MakeSource("sfx");
    source->SetClip("kick");
    source->Play();
    harness.StepFrames(2);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // These ten frames last 2.5 s, longer than the whole clip, yet the position must stay at the
    // 0.5 s reached before the pause. Two more frames after UnPause then complete the second.
    harness.StepFrames(10);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    harness.Step();
    EXPECT_TRUE(source->isPlaying());
    harness.Step();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsLayerOverTheClipAndAreLogged) {
    AudioSource* source = MakeSource("AudioSourceSFX3");
    source->SetVolume(0.8f);
    source->SetClip("crowd");
    source->SetLoop(true);
    source->Play();
    // One-shots can be started from a clip object with a volume scale or from a registered name
    // alone. Neither replaces the looping clip, so the log holds three starts in call order.
    source->PlayOneShot(AudioClip{"whistle", 0.5f}, 0.5f);
    source->PlayOneShot("kick");

    const AudioLog& log = AudioLog::Current();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log.entries()[0].clipId, "crowd");
    EXPECT_TRUE(log.entries()[0].loop);
    EXPECT_FALSE(log.entries()[0].oneShot);
    EXPECT_EQ(log.entries()[1].sourceName, "AudioSourceSFX3");
    EXPECT_EQ(log.entries()[1].clipId, "whistle");
    EXPECT_TRUE(log.entries()[1].oneShot);
    EXPECT_FALSE(log.entries()[1].loop);
    // The logged volume is the source's volume times the one-shot's scale: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(log.entries()[1].volume, 0.4f);
    EXPECT_EQ(log.entries()[1].frame, engine::Time::frameCount());

    source->Stop();  // stops the one-shots too
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, IsPlayingWhileAnyOneShotRuns) {
    AudioSource* source = MakeSource("sfx");
    source->PlayOneShot("whistle");
    source->PlayOneShot("kick");
    harness.StepFrames(2);  // the 0.5 s whistle is over
    EXPECT_TRUE(source->isPlaying());
    // Two more frames bring the kick to its full 1.0 s, and with it the last running sound ends.
    harness.StepFrames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioLog::Current().CountClip("kick"), 1u);
}

TEST_F(AudioTest, UnknownClipHasNoLengthAndWarnsOnce) {
    engine::LogCapture capture;
    AudioSource* source = MakeSource("sfx");
    source->SetClip("missing_clip");
    source->Play();
    // The second Play repeats the same unknown name, and the count below must still be one
    // warning.
    source->Play();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("missing_clip"));
    // Even a clip of length zero counts as playing until the next frame advances it; the end is
    // noticed in the step, not in Play.
    EXPECT_TRUE(source->isPlaying());
    harness.Step();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(AudioClips::Length("missing_clip"), 0.0f);
}

TEST_F(AudioTest, DisabledSourceDoesNotPlayAndDisablingStops) {
    engine::LogCapture capture;
    AudioSource* source = MakeSource("sfx");
    source->SetClip("kick");
    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // Both calls on the inactive object are refused with a warning each and leave no log entry, so
    // the log still holds only the first Play.
    source->Play();
    source->PlayOneShot("kick");
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioLog::Current().size(), 1u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2);
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenEnabledWithAClip) {
    GameObject* go = GameObject::Create("ambience");
    // Switched off before the component is added, so the clip can be set before the source is
    // first enabled. On an active object, enabling happens inside AddComponent, when no clip is
    // set yet, as with the second source below.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip("crowd");
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    auto* silent = GameObject::Create("no clip")->AddComponent<AudioSource>();
    EXPECT_FALSE(silent->isPlaying());
    EXPECT_EQ(AudioLog::Current().size(), 1u);
}

TEST_F(AudioTest, VolumeIsClampedToTheUnitRange) {
    AudioSource* source = MakeSource("sfx");
    source->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->SetVolume(-0.5f);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
}

// Turns each backend call into a short line of text, so one comparison covers both the calls and
// their order. The audio system takes ownership of the backend, so the lines go to a vector that
// the test keeps and can still read.
struct RecordingBackend final : engine::AudioBackend {
    std::vector<std::string>* calls;
    explicit RecordingBackend(std::vector<std::string>* out) : calls(out) {}
    void Play(engine::ObjectId, const engine::AudioLogEntry& play) override {
        calls->push_back("play " + play.clipId);
    }
    void Stop(engine::ObjectId) override { calls->push_back("stop"); }
    void SetPaused(engine::ObjectId, bool paused) override { calls->push_back(paused ? "pause" : "resume"); }
    void SetLevels(engine::ObjectId, float volume, float, bool) override {
        // Volume becomes a whole percentage, cut off rather than rounded, so 0.5 reads "volume
        // 50". Pitch and loop are left out of the line.
        calls->push_back("volume " + std::to_string(static_cast<int>(volume * 100)));
    }
};

TEST_F(AudioTest, BackendHearsStartsLevelsPausesAndNaturalEnds) {
    std::vector<std::string> calls;
    engine::AudioSystem::Current().SetBackend(std::make_unique<RecordingBackend>(&calls));
    AudioSource* source = MakeSource("sfx");
    source->SetClip("whistle");
    source->Play();
    source->SetVolume(0.5f);
    source->Pause();
    source->UnPause();
    harness.StepFrames(2);
    // No Stop is called in this test. The last entry comes from the 0.5 s whistle running out on
    // the second frame, so a backend is told of natural ends too.
    EXPECT_EQ(calls, (std::vector<std::string>{"play whistle", "volume 50", "pause", "resume", "stop"}));
}

TEST_F(AudioTest, SecondListenerWarnsAndTheFirstStaysInUse) {
    engine::LogCapture capture;
    auto* first = GameObject::Create("GlobalAudioListener")->AddComponent<engine::AudioListener>();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0);
    auto* second = GameObject::Create("SceneCamera")->AddComponent<engine::AudioListener>();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(engine::AudioListener::active(), first);
    // Disabling the listener that was not in use lowers the count but changes nothing else; once
    // the first is disabled as well, none is active.
    second->SetEnabled(false);
    EXPECT_EQ(engine::AudioListener::enabledCount(), 1u);
    first->SetEnabled(false);
    EXPECT_EQ(engine::AudioListener::active(), nullptr);
}

TEST(AudioRuntime, EachRuntimeHasItsOwnClipsAndLog) {
    {
        // The inner scope ends the first runtime before the second harness is made, so the clip
        // and log entry would have to survive a runtime's end to be seen below.
        engine::testing::Harness harness;
        AudioClips::Register({"only_here", 1.0f});
        GameObject::Create("s")->AddComponent<AudioSource>()->PlayOneShot("only_here");
        EXPECT_EQ(AudioLog::Current().size(), 1u);
    }
    engine::testing::Harness harness;
    EXPECT_FALSE(AudioClips::Contains("only_here"));
    EXPECT_TRUE(AudioLog::Current().empty());
}

}  // namespace
