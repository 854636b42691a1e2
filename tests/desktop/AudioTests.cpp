/*
 * Checks the sound path in two halves: AudioMixer, which adds playing clips into an output buffer,
 * and ClipBank with ClipSynth, which supply the clips from WAV files or from recipes. The mixer
 * tests play constant-valued clips at a rate of 1000 and count the samples that are not silent, so
 * lengths, pauses and volumes become exact numbers. Mixer state moves on only as frames are
 * pulled, which makes the order of the Pull and Mix calls part of each test. The clip tests
 * compare sample counts with length times rate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/desktop/AudioMixer.h"
#include "engine/desktop/ClipBank.h"
#include "engine/desktop/ClipSynth.h"
#include "engine/platform/Files.h"
#include "support/TempFolder.h"

namespace {

using engine::AudioMixer;
using engine::ClipSamples;
using engine::ClipSynth;

// A clip of `count` samples, all at `value`, at the output rate (so one sample is one frame at pitch 1).
std::shared_ptr<const ClipSamples> Flat(std::size_t count, float value, int rate = 1000) {
    auto clip = std::make_shared<ClipSamples>();
    clip->sampleRate = rate;
    clip->samples.assign(count, value);
    return clip;
}

// Mono output of `frames` frames.
std::vector<float> Pull(AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    mixer.Mix(out.data(), frames);
    return out;
}

// Counts the samples that differ from silence. With mono output one sample is one frame, so the
// result is also the number of frames in which something was heard.
std::size_t Loud(const std::vector<float>& samples) {
    return static_cast<std::size_t>(
        std::count_if(samples.begin(), samples.end(), [](float s) { return std::fabs(s) > 1e-6f; }));
}

TEST(AudioMixerTest, VolumeMuteAndTheEndOfAClip) {
    AudioMixer mixer(1000, 1);
    // The arguments after the clip are volume, pitch, loop, mute and one-shot. Sample value 0.5
    // times volume 0.5 gives the 0.25 expected below.
    mixer.Play(1, Flat(100, 0.5f), 0.5f, 1.0f, false, false, false);
    std::vector<float> out = Pull(mixer, 150);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_EQ(Loud(out), 100u);
    EXPECT_EQ(mixer.voiceCount(), 0u);  // done and dropped

    // A muted voice keeps running: 50 of its 100 frames pass in silence, so after the mute is
    // lifted only 50 remain to be heard, although 100 are pulled.
    mixer.Play(1, Flat(100, 0.5f), 1.0f, 1.0f, false, true, false);
    EXPECT_EQ(Loud(Pull(mixer, 50)), 0u);
    mixer.SetLevels(1, 1.0f, 1.0f, false);
    EXPECT_EQ(Loud(Pull(mixer, 100)), 50u);
}

TEST(AudioMixerTest, PitchResamplesAndLoopsWrap) {
    AudioMixer mixer(1000, 1);
    mixer.Play(1, Flat(100, 0.5f), 1.0f, 2.0f, false, false, false);
    EXPECT_EQ(Loud(Pull(mixer, 100)), 50u);  // twice as fast, half as long

    // A pitch of 0.5 steps half a sample per frame, so 100 samples last 200 frames and the other
    // 100 pulled are silent.
    mixer.Play(2, Flat(100, 0.5f), 1.0f, -0.5f, false, false, false);  // the sign does not count
    EXPECT_EQ(Loud(Pull(mixer, 300)), 200u);

    // A clip at half the output rate lasts twice its sample count.
    mixer.Play(3, Flat(100, 0.5f, 500), 1.0f, 1.0f, false, false, false);
    EXPECT_EQ(Loud(Pull(mixer, 300)), 200u);

    // Ten samples fill 1000 frames only by wrapping 100 times without a gap. A looping voice does
    // not end by itself, so it still counts until Stop.
    mixer.Play(4, Flat(10, 0.5f), 1.0f, 1.0f, true, false, false);
    EXPECT_EQ(Loud(Pull(mixer, 1000)), 1000u);
    EXPECT_EQ(mixer.voiceCount(), 1u);
    mixer.Stop(4);
    EXPECT_EQ(Loud(Pull(mixer, 10)), 0u);
}

TEST(AudioMixerTest, OneShotsLayerAndKeepTheirVolume) {
    AudioMixer mixer(1000, 2);
    mixer.Play(1, Flat(1000, 0.2f), 1.0f, 1.0f, true, false, false);
    mixer.Play(1, Flat(1000, 0.1f), 1.0f, 1.0f, false, false, true);
    // Two channels for 10 frames make 20 floats. Mix takes frames, not floats, so the buffer must
    // hold frames times channels.
    std::vector<float> stereo(20);
    mixer.Mix(stereo.data(), 10);
    EXPECT_FLOAT_EQ(stereo[0], 0.3f);
    EXPECT_FLOAT_EQ(stereo[1], 0.3f);  // both channels
    // Reaches the source's own clip only; the one-shot keeps the volume it was started with.
    mixer.SetLevels(1, 0.5f, 1.0f, false);
    mixer.Mix(stereo.data(), 10);
    EXPECT_FLOAT_EQ(stereo[0], 0.2f);  // 0.2 x 0.5 + 0.1
    // A new clip on the source replaces its clip, not the one-shot.
    mixer.Play(1, Flat(1000, 0.4f), 1.0f, 1.0f, false, false, false);
    mixer.Mix(stereo.data(), 10);
    // The replacing clip starts with the volume given to Play, not the 0.5 set before: 0.4 x 1.0 +
    // 0.1 = 0.5.
    EXPECT_FLOAT_EQ(stereo[0], 0.5f);
    EXPECT_EQ(mixer.voiceCount(), 2u);
}

TEST(AudioMixerTest, PauseHoldsThePositionAndTheMixIsClamped) {
    AudioMixer mixer(1000, 1);
    mixer.Play(1, Flat(100, 0.9f), 1.0f, 1.0f, false, false, false);
    mixer.Play(2, Flat(100, 0.9f), 1.0f, 1.0f, false, false, false);
    std::vector<float> out = Pull(mixer, 40);
    // The sum would be 0.9 + 0.9 = 1.8 and is cut to full scale.
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    mixer.SetPaused(1, true);
    mixer.SetPaused(2, true);
    // Unlike a mute, a pause stops the position: 500 frames go by and neither clip moves on. 40 of
    // 100 frames were played before, so 60 are left.
    EXPECT_EQ(Loud(Pull(mixer, 500)), 0u);
    mixer.SetPaused(1, false);
    EXPECT_EQ(Loud(Pull(mixer, 500)), 60u);  // the rest of source 1 only
}

// Every clip the sound table names, generated (no sound files are shipped), lasts the table's length.
TEST(ClipSynthTest, GeneratedClipsMatchTheSoundTable) {
    const std::string content = std::string(GAME_SOURCE_DIR) + "/content/sound";
    const auto table = nlohmann::json::parse(*engine::Files::ReadAllText(content + "/sounds.json"));
    const auto recipes = engine::Files::ReadAllText(content + "/recipes.json");
    ASSERT_TRUE(recipes.has_value());
    std::vector<std::string> problems;
    const auto synth = ClipSynth::Parse(*recipes, &problems);
    ASSERT_TRUE(synth.has_value());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    engine::ClipBank bank(content, *synth);
    int clips = 0;
    for (const auto& [key, list] : table.items()) {
        // The table also holds values that are not lists and entries without a clip; those have
        // nothing to generate.
        if (!list.is_array()) continue;
        for (const auto& entry : list) {
            if (!entry.is_object() || !entry.contains("clip")) continue;
            const std::string id = entry["clip"].get<std::string>();
            const double length = entry["length"].get<double>();
            const auto clip = bank.Get(id, length);
            // ASSERT, since the lines below dereference the clip.
            ASSERT_NE(clip, nullptr) << id;
            EXPECT_EQ(clip->samples.size(), static_cast<std::size_t>(std::llround(length * clip->sampleRate)))
                << id;
            // Rounding to whole samples may shift the length by a fraction of one sample, hence
            // the tolerance.
            EXPECT_NEAR(clip->length(), length, 1.0 / clip->sampleRate) << id;
            float peak = 0.0f;
            for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
            EXPECT_GT(peak, 0.02f) << id << " is silent";
            ++clips;
        }
    }
    // Guards against a loop that skips everything, for instance after a change to the table's
    // layout, and so passes without checking a clip.
    EXPECT_GT(clips, 40);
    // The loop above already made this click at 0.15 s. The bank keeps clips by id, so the length
    // counts only on the first Get and the 99 s asked for here are ignored.
    EXPECT_EQ(bank.Get("sfx_neutral_click", 99.0)->samples.size(),
              static_cast<std::size_t>(std::llround(0.15 * engine::ClipBank::kSynthRate)))
        << "a clip is made once";
}

// A mono 16-bit PCM WAV file of the given samples.
std::string Wav(const std::vector<std::int16_t>& samples, int rate) {
    // WAV numbers are little-endian, so the lowest byte goes first whatever the machine's own
    // order.
    const auto u32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    const auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples. Four samples give 8 bytes of data and a size
    // of 44.
    std::string wav = "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
                      u32(rate * 2) + u16(2) + u16(16) + "data" + u32(bytes);
    for (std::int16_t v : samples) wav += u16(static_cast<std::uint16_t>(v));
    return wav;
}

TEST(ClipBankTest, SoundFilesReplaceGeneratedClips) {
    test_support::TempFolder folder;
    // 16-bit samples are scaled by 32768, so 16384 reads back as about 0.5.
    test_support::WriteFile(folder / "clips/sfx_file.wav", Wav({16384, -16384, 8192, 0}, 8000));
    test_support::WriteFile(folder / "clips/sfx_broken.wav", "RIFF but not really");
    // Lies one level above the clips folder, just where the id "../x" would lead. It holds a
    // single sample, so the sample count below shows whether it was read.
    test_support::WriteFile(folder / "x.wav", Wav({16384}, 8000));
    engine::ClipBank bank(folder.Path(), ClipSynth{});

    const auto file = bank.Get("sfx_file", 3.0);
    ASSERT_EQ(file->samples.size(), 4u);  // the file's own length
    EXPECT_EQ(file->sampleRate, 8000);
    EXPECT_NEAR(file->samples[0], 0.5f, 1e-4f);
    EXPECT_NEAR(file->samples[1], -0.5f, 1e-4f);
    // A file that does not decode, and an id that is not a plain name, are generated instead.
    EXPECT_EQ(bank.Get("sfx_broken", 0.5)->samples.size(),
              static_cast<std::size_t>(engine::ClipBank::kSynthRate / 2));
    EXPECT_EQ(bank.Get("../x", 0.5)->samples.size(),
              static_cast<std::size_t>(engine::ClipBank::kSynthRate / 2));
    // One entry for each id asked for, whether it was loaded or generated.
    EXPECT_EQ(bank.size(), 3u);
}

TEST(ClipSynthTest, RecipesAreDeterministicAndBadOnesAreSkipped) {
    std::vector<std::string> problems;
    // Each bad clip costs one problem: an unknown wave, a volume out of range and a note that is
    // not a number. The parse still succeeds, and "a" keeps its recipe.
    const auto synth = ClipSynth::Parse(R"({
        "default": {"wave": "square", "frequency": 440},
        "clips": {"a": {"wave": "noise"}, "b": {"wave": "organ"}, "c": {"volume": 3}, "d": {"notes": [440, "x"]}}})",
                                        &problems);
    ASSERT_TRUE(synth.has_value());
    EXPECT_EQ(problems.size(), 3u);
    EXPECT_EQ(synth->RecipeFor("a").wave, engine::ClipRecipe::Wave::Noise);
    EXPECT_EQ(synth->RecipeFor("b").wave, engine::ClipRecipe::Wave::Square);  // refused: the default's
    EXPECT_EQ(synth->Make("a", 0.5, 8000).samples, synth->Make("a", 0.5, 8000).samples);
    // Neither id has a recipe, so both use the default one; the id itself also shapes the samples.
    EXPECT_NE(synth->Make("x", 0.5, 8000).samples, synth->Make("y", 0.5, 8000).samples);
    // Zero and NaN lengths give an empty clip, and a huge one is cut to kMaxSeconds, which keeps
    // the sample count bounded.
    EXPECT_TRUE(synth->Make("a", 0.0, 8000).samples.empty());
    EXPECT_TRUE(synth->Make("a", std::nan(""), 8000).samples.empty());
    EXPECT_EQ(synth->Make("a", 1e9, 100).samples.size(),
              static_cast<std::size_t>(ClipSynth::kMaxSeconds * 100));
    EXPECT_FALSE(ClipSynth::Parse("[]", &problems).has_value());
}

}  // namespace
