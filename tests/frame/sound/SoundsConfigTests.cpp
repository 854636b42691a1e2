/*
 * Checks how a SoundsConfig turns its separate sound lists into one lookup table and how it picks
 * a random sound from a group. The fixture fills the public lists and then calls OnEnable, so its
 * tests start with a finished table that they read through TryGetValue. Other tests change, drop
 * and rebuild that table, load a config from JSON text, or pass clip lengths on to the engine. The
 * fixture also replaces the shared random source and clears it again after each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/testing/Harness.h"
#include "frame/sound/SoundsConfig.h"

namespace {

SoundEntry Entry(SoundType type, const std::string& clip, float volume = 1.0f) {
    return SoundEntry{type, engine::AudioClip{clip, 1.0f}, volume, 0.0f};
}

class SoundsConfigTest : public ::testing::Test {
protected:
    SoundsConfigTest() {
        // A fixed seed gives the same sequence of draws on each run, so the test that samples a
        // group cannot pass once and fail the next time.
        engine::Random::SetShared(std::make_shared<engine::RandomSource>(11u));
        // NeutralClick appears twice, and Ball_Grass01 comes back in the grass group below, so the
        // tests can see which duplicate wins.
        config.list = {Entry(SoundType::NeutralClick, "click"), Entry(SoundType::NeutralClick, "click_later"),
                       Entry(SoundType::Ball_Grass01, "general_grass")};
        config.ballList = {FootstepSounds{ArenaGroundType::Grass,
                                          {Entry(SoundType::Ball_Grass01, "grass1"),
                                           Entry(SoundType::Ball_Grass02, "grass2")}},
                           FootstepSounds{ArenaGroundType::Sand, {Entry(SoundType::Ball_Sand01, "sand1")}},
                           FootstepSounds{ArenaGroundType::Sand, {Entry(SoundType::Ball_Sand02, "sand2")}}};
        // Net has a group with no entries while Goalpost has no group at all, two different ways
        // for a pick to find nothing.
        config.ballCollisionList = {BallCollisionSounds{BallCollisionSoundType::Net, {}}};
        config.goalkeeperLaughs = {Entry(SoundType::Goalkeeper_Laugh01, "laugh1")};
        config.additionalSoundsList = {SoundEntrySo{SoundType::Victory, {"victory", 2.0f}, 0.7f, 0.0f}};
        // Enabling builds the lookup table from the lists, so they have to be filled before this
        // call.
        config.OnEnable();
    }
    ~SoundsConfigTest() override { engine::Random::SetShared(nullptr); }

    SoundsConfig config;
};

TEST_F(SoundsConfigTest, FirstEntryOfAnIdWinsInTheTable) {
    SoundEntry entry;
    ASSERT_TRUE(config.TryGetValue(SoundType::NeutralClick, entry));
    EXPECT_EQ(entry.clip.id, "click");
    ASSERT_TRUE(config.TryGetValue(SoundType::Ball_Grass01, entry));
    EXPECT_EQ(entry.clip.id, "general_grass");  // the general list comes before the groups
    ASSERT_TRUE(config.TryGetValue(SoundType::Victory, entry));
    EXPECT_FLOAT_EQ(entry.volume, 0.7f);
    EXPECT_EQ(entry.Name(), "Victory");
    // Clip names follow the general list with later entries winning.
    EXPECT_EQ(config.GetClipNames().at(SoundType::NeutralClick), "click_later");
}

TEST_F(SoundsConfigTest, RandomPicksByGroup) {
    std::set<SoundType> seen;
    // If both entries are equally likely, the chance that 40 draws miss one of them is about 2 in
    // 2^40, so the set should hold both.
    for (int i = 0; i < 40; ++i) seen.insert(config.GetRandomBallSound(ArenaGroundType::Grass));
    EXPECT_EQ(seen, (std::set<SoundType>{SoundType::Ball_Grass01, SoundType::Ball_Grass02}));
    // A ground keeps its first group; a ground without one takes the table's first group.
    EXPECT_EQ(config.GetRandomBallSound(ArenaGroundType::Sand), SoundType::Ball_Sand01);
    const SoundType dirt = config.GetRandomBallSound(ArenaGroundType::Dirt);
    EXPECT_TRUE(dirt == SoundType::Ball_Grass01 || dirt == SoundType::Ball_Grass02);
    // Missing and empty groups give Invalid.
    EXPECT_EQ(config.GetRandomFootstep(ArenaGroundType::Grass), SoundType::Invalid);
    EXPECT_EQ(config.GetRandomBallCollisionSound(BallCollisionSoundType::Net), SoundType::Invalid);
    EXPECT_EQ(config.GetRandomBallCollisionSound(BallCollisionSoundType::Goalpost), SoundType::Invalid);
    EXPECT_EQ(config.GetRandomGoalkeeperLaughter(), SoundType::Goalkeeper_Laugh01);
}

TEST_F(SoundsConfigTest, DisablingDropsTheSoundTableUntilEnabledAgain) {
    SoundEntry entry;
    config.OnDisable();
    EXPECT_FALSE(config.TryGetValue(SoundType::NeutralClick, entry));
    config.OnEnable();
    EXPECT_TRUE(config.TryGetValue(SoundType::NeutralClick, entry));
}

TEST_F(SoundsConfigTest, AddAndOverride) {
    config.AddSound(Entry(SoundType::NeutralClick, "ignored"));
    config.AddSound(Entry(SoundType::Ding, "ding"));
    // An override replaces the clip of an id that is present and adds an entry for one that is
    // absent. Coins shows the second case: the new entry gets volume 1.
    config.OverrideAudioClips(
        {{SoundType::NeutralClick, {"new_click", 0.3f}}, {SoundType::Coins, {"coins", 0.2f}}});
    // An empty map leaves the earlier overrides in place, which the checks below rely on.
    config.OverrideAudioClips({});
    SoundEntry entry;
    ASSERT_TRUE(config.TryGetValue(SoundType::NeutralClick, entry));
    EXPECT_EQ(entry.clip.id, "new_click");
    ASSERT_TRUE(config.TryGetValue(SoundType::Ding, entry));
    EXPECT_EQ(entry.clip.id, "ding");
    ASSERT_TRUE(config.TryGetValue(SoundType::Coins, entry));
    EXPECT_FLOAT_EQ(entry.volume, 1.0f);

    SoundsConfig disabled;
    disabled.OverrideAudioClips({{SoundType::Coins, {"coins", 0.2f}}});  // makes the table
    EXPECT_TRUE(disabled.TryGetValue(SoundType::Coins, entry));
}

TEST(SoundsConfigJson, ReadsEntriesAndSkipsWhatItCannotUse) {
    engine::LogCapture capture;
    std::optional<SoundsConfig> config = SoundsConfig::FromJson(R"({
        "globalVolumeMultiplier": 0.8,
        "list": [
            {"soundType": "NeutralClick", "clip": "click", "length": 0.2, "volume": 0.5},
            {"soundType": "NoSuchSound", "clip": "x", "length": 1},
            {"soundType": "Ding"}
        ],
        "footstepList": [{"arenaType": "Dirt", "list": [{"soundType": "Footstep_Dirt01", "clip": "d1", "length": 0.3,
                          "pitchRange": 0.1}]},
                         {"arenaType": "Lava", "list": []}]
    })");
    ASSERT_TRUE(config);
    EXPECT_FLOAT_EQ(config->GlobalVolumeMultiplier(), 0.8f);
    EXPECT_FLOAT_EQ(config->FootstepsVolumeMultiplier(), 1.0f);
    SoundEntry entry;
    ASSERT_TRUE(config->TryGetValue(SoundType::NeutralClick, entry));
    EXPECT_FLOAT_EQ(entry.clip.length, 0.2f);
    EXPECT_FLOAT_EQ(entry.volume, 0.5f);
    EXPECT_FLOAT_EQ(entry.pitchRange, 0.0f);
    EXPECT_FALSE(config->TryGetValue(SoundType::Ding, entry));
    ASSERT_TRUE(config->TryGetValue(SoundType::Footstep_Dirt01, entry));
    EXPECT_FLOAT_EQ(entry.pitchRange, 0.1f);
    // Only Dirt has a footstep group, so Sand falls back to the first group in the table.
    EXPECT_EQ(config->GetRandomFootstep(ArenaGroundType::Sand), SoundType::Footstep_Dirt01);
    // One warning each for the unknown sound type, the Ding entry without a clip and the unknown
    // arena type Lava. The count is read before the malformed inputs below, so whatever they log
    // does not matter here.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 3);

    // The first text is valid JSON but not an object, and the second does not parse; both give an
    // empty optional instead of a config.
    EXPECT_FALSE(SoundsConfig::FromJson("[1, 2]"));
    EXPECT_FALSE(SoundsConfig::FromJson("{ broken"));
}

TEST(SoundsConfigClips, RegisteredClipsGiveTheEngineTheirLengths) {
    engine::testing::Harness harness;
    SoundsConfig config;
    config.list = {SoundEntry{SoundType::Coins, {"coins_clip", 0.75f}, 1.0f, 0.0f}};
    config.OnEnable();
    config.RegisterClips();
    EXPECT_FLOAT_EQ(engine::AudioClips::Length("coins_clip"), 0.75f);
}

}  // namespace
