/*
 * Tests the sound manager's pool of effect sources, its single music source and the table both
 * read from. A test makes a manager, steps the harness until the sounds are loaded, then plays and
 * stops sounds and checks the sources and the audio log. Effects start at once unless delayed,
 * while music waits for the end of the frame, so music checks need a step first. Timings follow
 * from the fixed 0.05 s step and stand still when the time scale is zero.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/crypto/Guid.h"
#include "engine/math/Random.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/sound/SoundsConfig.h"
#include "frame/spine/GlobalCallbacks.h"

namespace fs = std::filesystem;
using engine::AudioLog;
using engine::GameObject;

namespace {

SoundEntry Entry(SoundType type, const std::string& clip, float length, float volume = 1.0f,
                 float pitch = 0.0f) {
    return SoundEntry{type, engine::AudioClip{clip, length}, volume, pitch};
}

std::shared_ptr<SoundsConfig> TestTable() {
    auto config = std::make_shared<SoundsConfig>();
    // Scales each entry's volume: the menu tune at 0.6 plays at 0.3, the click at 0.8 plays at 0.4
    // under full option volume.
    config->globalVolumeMultiplier = 0.5f;
    config->list = {Entry(SoundType::NeutralClick, "click", 0.1f, 0.8f),
                    Entry(SoundType::Crowd_Cheer, "cheer", 10.0f),
                    Entry(SoundType::Coins, "coins", 0.1f, 1.0f, 0.01f),
                    Entry(SoundType::Ding, "ding", 0.1f, 1.0f, 0.2f),
                    Entry(SoundType::BgMusic, "menu_tune", 60.0f, 0.6f),
                    Entry(SoundType::MinigameBg, "minigame_tune", 60.0f, 1.0f)};
    config->OnEnable();
    return config;
}

// Holds a borrowed vector and is registered by address, so it must be unregistered before either
// goes out of scope.
struct SwitchListener {
    std::vector<bool>* heard;
    void OnSound(bool on) { heard->push_back(on); }
};

// Preferences in a file of their own; the prefs manager writes the first-run defaults (sound and music on).
class SoundTest : public ::testing::Test {
protected:
    SoundTest()
        : prefsFile_(fs::temp_directory_path() / ("freekick-sound-" + engine::Guid::NewGuid().ToStringN())) {
        engine::Preferences::SetFilePathForTesting(prefsFile_.string());
        prefs = GameObject::Create("PlayerPreferencesManager")->AddComponent<PlayerPreferencesManager>();
    }
    ~SoundTest() override {
        // Drops the seeded source that the pitch test installs, so later tests don't inherit it.
        engine::Random::SetShared(nullptr);
        engine::Preferences::SetFilePathForTesting("");
        std::error_code ignored;
        fs::remove(prefsFile_, ignored);
    }

    SoundManager* MakeManager(std::shared_ptr<SoundsConfig> table = TestTable()) {
        GameObject* go = GameObject::Create("SoundManager");
        go->SetActive(false);  // scene data first, as a scene builder sets it
        auto* manager = go->AddComponent<SoundManager>();
        manager->soundsData = std::move(table);
        go->SetActive(true);
        return manager;
    }

    // Two steps are what loading needs; a manager from MakeManager alone still refuses effects.
    SoundManager* MakeLoadedManager() {
        SoundManager* manager = MakeManager();
        harness.StepFrames(2);
        return manager;
    }

    fs::path prefsFile_;
    // Each step advances 0.05 s at normal time scale, so a 0.2 s delay takes four steps and a 0.15
    // s fade three.
    engine::testing::Harness harness{0.05f};
    PlayerPreferencesManager* prefs = nullptr;
};

TEST_F(SoundTest, StartMakesTwentyEffectSourcesAndAMusicSourceKeptAcrossScenes) {
    SoundManager* manager = MakeManager();
    GameObject* container = manager->audioSourcesContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->name(), "AudioSourceContainer");
    // Living in the persistent scene is what lets the sources survive a scene change.
    EXPECT_EQ(container->scene().handle(), harness.runtime().persistentSceneHandle());
    ASSERT_EQ(manager->nSources(), 20);
    for (int i = 0; i < 20; ++i) {
        ASSERT_NE(manager->audioSourceSFX(i), nullptr);
        EXPECT_EQ(manager->audioSourceSFX(i)->name(), "AudioSourceSFX" + std::to_string(i));
        EXPECT_EQ(manager->audioSourceSFX(i)->transform()->parent(), container->transform());
    }
    EXPECT_EQ(manager->audioSourceMusic()->name(), "AudioSourceMusic");
}

TEST_F(SoundTest, EffectsAreRefusedUntilTheSoundsAreLoadedTwoFramesAfterStart) {
    SoundManager* manager = MakeManager();
    EXPECT_EQ(manager->PlaySound(SoundType::NeutralClick), -1);
    harness.Step();
    EXPECT_FALSE(manager->SoundsLoaded());
    EXPECT_EQ(manager->PlaySound(SoundType::NeutralClick), -1);
    harness.Step();
    EXPECT_TRUE(manager->SoundsLoaded());
    // The index moves on before a source is used, so the first sound lands on 1, not 0. The two
    // refused calls did not advance it.
    EXPECT_EQ(manager->PlaySound(SoundType::NeutralClick), 1);
    EXPECT_EQ(AudioLog::Current().size(), 1u);
}

TEST_F(SoundTest, EffectSourcesAreUsedInTurnAndAReusedSourceIsStoppedFirst) {
    SoundManager* manager = MakeLoadedManager();
    std::vector<int> used;
    used.push_back(manager->PlaySound(SoundType::Crowd_Cheer));  // a long sound on source 1
    // Nineteen clicks take sources 2 to 19 and then 0, which leaves the cheer on source 1
    // untouched until the next call wraps round to it.
    for (int i = 0; i < 19; ++i) used.push_back(manager->PlaySound(SoundType::NeutralClick));
    EXPECT_TRUE(manager->audioSourceSFX(1)->isPlaying());
    used.push_back(manager->PlaySound(SoundType::NeutralClick));  // the 21st
    std::vector<int> expected;
    for (int i = 1; i < 20; ++i) expected.push_back(i);
    expected.push_back(0);
    expected.push_back(1);
    EXPECT_EQ(used, expected);
    // Three steps make 0.15 s, longer than the 0.1 s click but far short of the 10 s cheer.
    harness.StepFrames(3);  // the click is over; the cheer would still run had it not been stopped
    EXPECT_FALSE(manager->audioSourceSFX(1)->isPlaying());
}

TEST_F(SoundTest, VolumeCombinesOptionsEntryAndTableMultiplier) {
    SoundManager* manager = MakeLoadedManager();
    const int index = manager->PlaySound(SoundType::NeutralClick, 0.5f);
    // Option 0.5, entry 0.8 and table 0.5 multiply to 0.2, the figure the log must also show.
    EXPECT_FLOAT_EQ(manager->audioSourceSFX(index)->volume(), 0.5f * 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(AudioLog::Current().back().volume, 0.2f);
    EXPECT_TRUE(AudioLog::Current().back().oneShot);
    EXPECT_EQ(AudioLog::Current().back().clipId, "click");
}

TEST_F(SoundTest, UnknownOrInvalidSoundsPlayNothing) {
    SoundManager* manager = MakeLoadedManager();
    EXPECT_EQ(manager->PlaySound(SoundType::Invalid), -1);
    EXPECT_EQ(manager->PlaySound(SoundType::Victory), -1);  // not in the table
    // Refused sounds use up no source, so the index has not left its starting value.
    EXPECT_EQ(manager->iCurrentSource(), 0);
    SoundManager::SoundOptions options;
    options.soundId = SoundType::Victory;
    options.audioClip = engine::AudioClip{"custom", 0.5f};
    // A clip given in the options makes up for the missing table entry, and the sound takes the
    // first source as usual.
    EXPECT_EQ(manager->PlaySound(options), 1);
    EXPECT_EQ(AudioLog::Current().back().clipId, "custom");
}

TEST_F(SoundTest, PitchSpreadAboveAHundredthOnly) {
    // A fixed seed makes the random pitches the same on each run.
    engine::Random::SetShared(std::make_shared<engine::RandomSource>(7u));
    SoundManager* manager = MakeLoadedManager();
    SoundManager::SoundOptions options;
    options.pitch = 1.2f;
    options.soundId = SoundType::Coins;  // pitchRange 0.01
    // A range of exactly 0.01 is not above the threshold, so the requested pitch comes through
    // unchanged.
    EXPECT_FLOAT_EQ(manager->audioSourceSFX(manager->PlaySound(options))->pitch(), 1.2f);
    options.soundId = SoundType::Ding;  // pitchRange 0.2
    bool varied = false;
    for (int i = 0; i < 30; ++i) {
        const float pitch = manager->audioSourceSFX(manager->PlaySound(options))->pitch();
        // The spread lies on both sides of the requested pitch: 1.2 plus or minus 0.2 gives 1.0 to
        // 1.4, with a little slack for float rounding.
        EXPECT_GE(pitch, 1.0f - 1e-5f);
        EXPECT_LE(pitch, 1.4f + 1e-5f);
        // Staying within bounds would also hold if no spread were applied, so at least one pitch
        // has to differ from 1.2.
        varied = varied || pitch != 1.2f;
    }
    EXPECT_TRUE(varied);
}

TEST_F(SoundTest, SoundSwitchOffRefusesEffectsAndStopsNothing) {
    SoundManager* manager = MakeLoadedManager();
    std::vector<bool> heard;
    SwitchListener listener{&heard};
    GlobalCallbacks::SoundSettingChanged.Register<&SwitchListener::OnSound>(&listener);

    const int playing = manager->PlaySound(SoundType::Crowd_Cheer);
    // The change reaches the manager through the preferences, with no step in between.
    prefs->SetSoundOn(false);
    EXPECT_FALSE(manager->soundOn());
    EXPECT_EQ(manager->PlaySound(SoundType::NeutralClick), -1);
    // The refused click did not move the index, which is why the next accepted one lands on
    // playing + 1.
    EXPECT_EQ(manager->iCurrentSource(), playing);
    EXPECT_TRUE(manager->audioSourceSFX(playing)->isPlaying());
    prefs->SetSoundOn(true);
    EXPECT_EQ(manager->PlaySound(SoundType::NeutralClick), playing + 1);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    GlobalCallbacks::SoundSettingChanged.Unregister<&SwitchListener::OnSound>(&listener);
}

TEST_F(SoundTest, DelayedEffectWaitsGameTimeAndCanBeCancelled) {
    SoundManager* manager = MakeLoadedManager();
    SoundManager::SoundOptions options;
    options.soundId = SoundType::NeutralClick;
    options.delay = 0.2f;
    // The index comes back at once, although the source stays silent until the delay has run out.
    const int index = manager->PlaySound(options);
    harness.StepFrames(3);  // 0.15 s
    EXPECT_EQ(AudioLog::Current().CountClip("click"), 0u);
    harness.Step();  // 0.2 s
    EXPECT_EQ(AudioLog::Current().CountClip("click"), 1u);
    EXPECT_TRUE(manager->audioSourceSFX(index)->isPlaying());

    engine::Time::SetTimeScale(0.0f);
    manager->PlaySound(options);
    harness.StepFrames(20);  // a paused game holds the delay
    EXPECT_EQ(AudioLog::Current().CountClip("click"), 1u);
    // Done while time is stopped, so the second click is certain to be still waiting.
    manager->StopSFXSounds();  // the waiting sound is cancelled with its source
    engine::Time::SetTimeScale(1.0f);
    // Ten steps make 0.5 s, well past the 0.2 s delay, so a click that had survived the stop would
    // show up in the count.
    harness.StepFrames(10);
    EXPECT_EQ(AudioLog::Current().CountClip("click"), 1u);
}

TEST_F(SoundTest, StopSoundIgnoresIndicesOutsideThePool) {
    SoundManager* manager = MakeLoadedManager();
    const int index = manager->PlaySound(SoundType::Crowd_Cheer);
    // Valid indices run from 0 to 19. PlaySound returns -1 on refusal, so its result can be passed
    // here unchecked.
    manager->StopSound(-1);
    manager->StopSound(20);
    EXPECT_TRUE(manager->audioSourceSFX(index)->isPlaying());
    manager->StopSound(index);
    EXPECT_FALSE(manager->audioSourceSFX(index)->isPlaying());
}

TEST_F(SoundTest, MusicStartsAtTheEndOfTheFrameLoopingAtTableVolume) {
    SoundManager* manager = MakeLoadedManager();
    manager->PlayBgMusic();
    engine::AudioSource* music = manager->audioSourceMusic();
    // PlayBgMusic only arranges the start; the source stays quiet until the step below.
    EXPECT_FALSE(music->isPlaying());
    harness.Step();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_EQ(music->clip(), "menu_tune");
    EXPECT_FLOAT_EQ(music->volume(), 0.6f * 0.5f);
    EXPECT_EQ(manager->currentMusicTune(), SoundType::BgMusic);
    // Music is logged as a looping play, unlike effects, which are logged as one-shots.
    EXPECT_FALSE(AudioLog::Current().back().oneShot);
    EXPECT_TRUE(AudioLog::Current().back().loop);
}

TEST_F(SoundTest, SameTuneKeepsPlayingUntilStoppedThenRestarts) {
    SoundManager* manager = MakeLoadedManager();
    manager->PlayBgMusic();
    harness.StepFrames(5);
    manager->PlayBgMusic();
    harness.StepFrames(2);
    // Asking for the tune already playing is ignored, so the log still holds one start.
    EXPECT_EQ(AudioLog::Current().CountClip("menu_tune"), 1u);
    manager->StopMusic(false);
    EXPECT_FALSE(manager->audioSourceMusic()->isPlaying());
    // With the tune back at Invalid, the next request counts as new and starts it again, bringing
    // the count to two.
    EXPECT_EQ(manager->currentMusicTune(), SoundType::Invalid);
    manager->PlayBgMusic();
    harness.Step();
    EXPECT_EQ(AudioLog::Current().CountClip("menu_tune"), 2u);
    manager->PlayMusic(SoundType::MinigameBg);  // another tune replaces it
    harness.Step();
    EXPECT_EQ(manager->audioSourceMusic()->clip(), "minigame_tune");
}

TEST_F(SoundTest, MusicAskedForBeforeLoadingWaitsForTheSounds) {
    SoundManager* manager = MakeManager();
    manager->PlayBgMusic();
    // One step is too few for loading, so the request has to be kept rather than dropped. Two more
    // steps cover the load and the start that follows it.
    harness.Step();
    EXPECT_FALSE(manager->audioSourceMusic()->isPlaying());
    harness.StepFrames(2);
    EXPECT_TRUE(manager->audioSourceMusic()->isPlaying());
}

TEST_F(SoundTest, MusicSwitchOffIgnoresPlayMusic) {
    SoundManager* manager = MakeLoadedManager();
    prefs->SetMusicOn(false);
    manager->PlayBgMusic();
    harness.StepFrames(3);
    EXPECT_FALSE(manager->audioSourceMusic()->isPlaying());
    // The refused request leaves no tune behind as current.
    EXPECT_EQ(manager->currentMusicTune(), SoundType::Invalid);
}

TEST_F(SoundTest, StopRightAfterPlayWinsOverTheStartWaitingForItsFrame) {
    SoundManager* manager = MakeLoadedManager();
    manager->PlayBgMusic();
    // No frame has passed, so the source is not playing yet. The stop has to cancel the waiting
    // start, or the music would begin in the next step.
    manager->StopMusic(false);
    harness.StepFrames(2);
    EXPECT_FALSE(manager->audioSourceMusic()->isPlaying());
}

TEST_F(SoundTest, FadeOutLowersTheVolumeLinearlyOverGameTime) {
    SoundManager* manager = MakeLoadedManager();
    manager->PlayMusic(SoundType::MinigameBg);  // volume 1 x 0.5
    harness.Step();
    engine::AudioSource* music = manager->audioSourceMusic();
    ASSERT_FLOAT_EQ(music->volume(), 0.5f);
    manager->StopMusic(true);
    // The tune is cleared as soon as the fade begins, not when it ends.
    EXPECT_EQ(manager->currentMusicTune(), SoundType::Invalid);
    harness.Step();  // 0.05 of 0.15 s
    // One third of the fade has passed, so two thirds of 0.5 remain, about 0.333. The next two
    // moving steps bring about 0.167 and then 0.
    EXPECT_NEAR(music->volume(), 0.5f * 2.0f / 3.0f, 1e-4f);
    engine::Time::SetTimeScale(0.0f);
    harness.StepFrames(5);  // game time stands: so does the fade
    EXPECT_NEAR(music->volume(), 0.5f * 2.0f / 3.0f, 1e-4f);
    engine::Time::SetTimeScale(1.0f);
    harness.Step();
    EXPECT_NEAR(music->volume(), 0.5f / 3.0f, 1e-4f);
    harness.Step();
    EXPECT_NEAR(music->volume(), 0.0f, 1e-4f);
    EXPECT_TRUE(music->isPlaying());  // silent, not stopped
    harness.StepFrames(3);
    // More steps after the end leave the volume at zero; it does not run on below.
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
}

TEST_F(SoundTest, PlayingAgainDuringAFadeRestoresTheTune) {
    SoundManager* manager = MakeLoadedManager();
    manager->PlayBgMusic();
    harness.Step();
    manager->StopMusic(true);
    harness.Step();
    // The fade has 0.1 s left here. If it were not dropped, the five steps below, 0.25 s, would
    // carry the volume down to zero instead of back to 0.3.
    manager->PlayBgMusic();
    harness.StepFrames(5);
    EXPECT_FLOAT_EQ(manager->audioSourceMusic()->volume(), 0.6f * 0.5f);
    EXPECT_EQ(manager->currentMusicTune(), SoundType::BgMusic);
}

TEST_F(SoundTest, StopAllSoundsSilencesEffectsMusicAndAPendingStart) {
    SoundManager* manager = MakeLoadedManager();
    const int effect = manager->PlaySound(SoundType::Crowd_Cheer);
    manager->PlayMusic(SoundType::MinigameBg);
    harness.Step();
    // The minigame tune is already playing while this one waits, so the stop has both a running
    // source and a pending start to deal with.
    manager->PlayBgMusic();  // waits for the end of the frame
    manager->StopAllSounds();
    harness.StepFrames(2);
    EXPECT_FALSE(manager->audioSourceSFX(effect)->isPlaying());
    EXPECT_FALSE(manager->audioSourceMusic()->isPlaying());
    // No start was ever logged, which shows the pending request was cancelled and not merely cut
    // short.
    EXPECT_EQ(AudioLog::Current().CountClip("menu_tune"), 0u);
}

TEST_F(SoundTest, SoftRebootDestroysTheSourcesAndRefusesSounds) {
    SoundManager* manager = MakeLoadedManager();
    // Refs are taken before the reboot because raw pointers to these objects could not be tested
    // once they are destroyed.
    engine::Ref<GameObject> container(manager->audioSourcesContainer());
    engine::Ref<engine::AudioSource> music(manager->audioSourceMusic());
    GlobalCallbacks::OnRebootGame.NotifyAction();
    // The destruction is checked after a step, not straight after the raise. The manager itself
    // lives on and is still called below.
    harness.Step();
    EXPECT_FALSE(container);
    EXPECT_FALSE(music);
    EXPECT_FALSE(manager->SoundsLoaded());
    EXPECT_EQ(manager->PlaySound(SoundType::NeutralClick), -1);
    // With the music source gone, both a play request and a fading stop must do nothing, in this
    // frame and in the ones after.
    manager->PlayBgMusic();
    manager->StopMusic(true);
    harness.StepFrames(3);  // nothing to play on, nothing breaks
}

TEST_F(SoundTest, ShippedTableHasEverySoundWithAClipAndALength) {
    std::optional<SoundsConfig> shipped = SoundsConfig::LoadShipped();
    // Fatal on failure, since the optional is dereferenced from here on.
    ASSERT_TRUE(shipped);
    for (SoundType type : AllSoundTypes()) {
        // Invalid stands for no sound, so it is not required to have an entry.
        if (type == SoundType::Invalid) continue;
        SoundEntry entry;
        // Also fatal, because the checks below read the entry this call fills in.
        ASSERT_TRUE(shipped->TryGetValue(type, entry)) << SoundTypeName(type);
        EXPECT_FALSE(entry.clip.id.empty()) << SoundTypeName(type);
        EXPECT_GT(entry.clip.length, 0.0f) << SoundTypeName(type);
    }
    // Each ground and collision kind has its own group.
    for (ArenaGroundType ground : {ArenaGroundType::Sand, ArenaGroundType::Grass, ArenaGroundType::Dirt}) {
        EXPECT_TRUE(shipped->footstepSounds.contains(ground));
        EXPECT_TRUE(shipped->ballSounds.contains(ground));
    }
    EXPECT_EQ(shipped->ballCollisionSounds.size(), 5u);
}

TEST_F(SoundTest, ManagerWithoutSceneDataLoadsTheShippedTableAndItsClipLengths) {
    // In place before the manager is made, so that warnings from loading the table are counted
    // too.
    engine::LogCapture capture;
    SoundManager* manager = MakeManager(nullptr);
    ASSERT_NE(manager->soundsData, nullptr);
    // Clip lengths are known as soon as the manager is awake, before any frame has run.
    EXPECT_GT(engine::AudioClips::Length("music_bg_music"), 0.0f);
    harness.StepFrames(2);
    // Any index from 0 up means the sound was accepted; which source it gets does not matter here.
    EXPECT_GE(manager->PlaySound(SoundType::Bag_Open_Tap), 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
