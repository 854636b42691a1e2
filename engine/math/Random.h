#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The generator's saved position; SetState(State()) resumes the same sequence.
struct RandomState {
    std::array<std::uint32_t, 4> words{};
    friend bool operator==(const RandomState&, const RandomState&) = default;
};

// Seedable, deterministic random source: xoshiro128** (period 2^128 - 1) whose state is filled from the
// 32-bit seed by two rounds of splitmix64 (words 0 and 1 are the low and high halves of the first output,
// words 2 and 3 of the second).
//
// Every draw goes through the single virtual NextUInt32(), so a test can subclass this with a scripted or
// counting sequence. How each method maps raw draws r (uint32):
//   Next()                 one draw: Next(2147483647), so [0, 2^31 - 1).
//   Next(max)              one draw: (uint64(r) * max) >> 32, in [0, max); max 0 gives 0. max < 0 throws
//                          std::invalid_argument.
//   Next(min, max)         one draw: min + ((uint64(r) * (max - min)) >> 32), in [min, max); min == max gives
//                          min; min > max throws std::invalid_argument (before drawing).
//   Range(int min, max)    as Next(min, max), but max <= min gives min (still one draw).
//   NextDouble()           one draw: r / 2^32, in [0, 1).
//   value()                one draw: (r >> 8) / (2^24 - 1), in [0, 1] with both ends reachable (r = 0 gives
//                          0, r = 0xFFFFFFFF gives 1).
//   Range(float min, max)  one draw: min + (max - min) * value(); exactly min and max at the ends, never
//                          outside them.
//   onUnitSphere()         two draws u, v (as NextDouble): z = 1 - 2u, longitude 2 pi v.
//   insideUnitSphere()     onUnitSphere() then a third draw w: radius cbrt(w), uniform in the ball.
//   insideUnitCircle()     two draws u, v: angle 2 pi u, radius sqrt(v), uniform in the disc.
//   rotation()             three draws (uniform over all rotations, Shoemake's method).
// Every method takes a fixed number of draws, so scripted sequences can never make one loop.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed);
    virtual ~RandomSource() = default;
    RandomSource(const RandomSource&) = default;
    RandomSource& operator=(const RandomSource&) = default;

    // The raw draw everything else is built on.
    virtual std::uint32_t NextUInt32();

    int Next();
    int Next(int max);
    int Next(int min, int max);
    double NextDouble();
    // Inclusive of both ends.
    float Range(float min, float max);
    // Exclusive of max; returns min when max <= min.
    int Range(int min, int max);
    // In [0, 1], both ends included.
    float value();

    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();
    Quaternion rotation();

    void Seed(std::uint32_t seed);
    RandomState State() const { return {state_}; }
    // Throws std::invalid_argument for the all-zero state, which the generator can never leave.
    void SetState(const RandomState& state);

private:
    std::array<std::uint32_t, 4> state_{};
};

// Static access to one shared source for game code. Main thread only; no locks.
class Random {
public:
    // The current shared source; by default one seeded once from std::random_device.
    static std::shared_ptr<RandomSource> Shared();
    // Replaces the shared source (tests inject scripted or seeded ones); nullptr restores the default one.
    static void SetShared(std::shared_ptr<RandomSource> source);
    // Reseeds the current shared source.
    static void InitState(std::uint32_t seed);

    static float Range(float min, float max) { return Current().Range(min, max); }
    static int Range(int min, int max) { return Current().Range(min, max); }
    static float value() { return Current().value(); }
    static Vector3 insideUnitSphere() { return Current().insideUnitSphere(); }
    static Vector2 insideUnitCircle() { return Current().insideUnitCircle(); }
    static Vector3 onUnitSphere() { return Current().onUnitSphere(); }
    static Quaternion rotation() { return Current().rotation(); }

private:
    static RandomSource& Current();
};

}  // namespace engine
