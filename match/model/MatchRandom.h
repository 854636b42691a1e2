#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/math/Random.h"

// What a random draw of the match is for. Each purpose has a stream of its own, so the draws of one never
// move the draws of another: an extra sound pick or a changed start-up order leaves the kick spots, the wall
// and the bot exactly as they were. A feature that needs a purpose of its own adds a member at the end with
// the next number; numbers are never reused or reordered, since a stream's sequence follows from its number.
enum class MatchRandomStream : std::uint32_t {
    Spots = 1,      // kick, keeper and wall spots of each round
    Wall = 2,       // wall rounds, standing patterns, jumping elements
    Bot = 3,        // the bot's delay, aim and simulated swipe
    Scatter = 4,    // accuracy scatter of every shot
    Keeper = 5,     // the goalkeeper's choices
    SkillGain = 6,  // the save minigame's skill gain
    Effects = 7,    // sound picks, crowd, particles: anything that only shows or sounds
    Targets = 8,    // the targets minigame's spawn anchors
};

// The random source of one match or minigame: one seed, one independent stream per purpose. A stream is made
// on first use from the seed and its purpose alone, so the order in which streams are first asked for does
// not matter. Everything random in a match draws from here (a "fresh" source of a feature too: it takes its
// purpose's stream), so one seed replays the whole match. Main thread only.
//
//   engine::RandomSource& wall = model.Random().Stream(MatchRandomStream::Wall);
//   const int round = wall.Range(minRounds, maxRounds);
class MatchRandom {
public:
    // The seed decides every stream.
    explicit MatchRandom(std::uint32_t seed);
    // One match, one set of streams: a copy would replay the same draws twice.
    MatchRandom(const MatchRandom&) = delete;
    MatchRandom& operator=(const MatchRandom&) = delete;

    std::uint32_t Seed() const { return seed_; }
    // Starts every stream again from a new seed (a replay sets the seed it wants to see again).
    void Reseed(std::uint32_t seed);

    // The stream of a purpose; the same object for the whole match. A number outside the members throws
    // std::invalid_argument.
    engine::RandomSource& Stream(MatchRandomStream purpose);
    // Puts another source in place of a purpose's stream until the next Reseed (tests script draws with it).
    void ReplaceStream(MatchRandomStream purpose, std::shared_ptr<engine::RandomSource> source);

    // The seed a purpose's stream starts from: the match seed mixed with the purpose, so two purposes of one
    // match never share a sequence.
    static std::uint32_t StreamSeed(std::uint32_t seed, MatchRandomStream purpose);
    // A seed for a new match, from the source of match seeds. That source serves nothing else, so the seed
    // of a match does not depend on how many draws the menus and sounds made before it.
    static std::uint32_t NewSeed();
    // Replaces the source of match seeds (tests and replays); null restores the default, which is seeded
    // from the device's entropy on first use.
    static void SetSeedSource(std::shared_ptr<engine::RandomSource> source);

private:
    static constexpr std::size_t kStreamCount = 8;
    static std::size_t IndexOf(MatchRandomStream purpose);

    std::uint32_t seed_;
    std::array<std::shared_ptr<engine::RandomSource>, kStreamCount> streams_{};
};
