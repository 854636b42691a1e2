/*
 * Turns raw 32-bit draws into integers, floats, points and rotations, and holds the shared source
 * behind the static Random calls. Seed stretches one number into four state words, NextUInt32
 * advances them, and the sampling methods scale what it returns, so overriding NextUInt32
 * redirects them all. Random reaches its source through CurrentSource, a replaceable pointer that
 * starts out at the DefaultSource object. Adding, removing or reordering a draw changes what a
 * given seed produces from there on.
 */
#include "engine/math/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <stdexcept>

namespace engine {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
constexpr double kTwoPow32 = 4294967296.0;

// bits must be 1 to 31, because a shift by 32 is undefined.
constexpr std::uint32_t RotateLeft(std::uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

// Advances the caller's state, so repeated calls on one variable give successive outputs.
std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The division is in double, so the largest raw value stays just below 1; as a float it would
// round up to 1.
double Unit(std::uint32_t raw) {
    return raw / kTwoPow32;
}

std::uint32_t SeedFromDevice() {
    try {
        std::random_device device;
        return device();
    } catch (const std::exception&) {
        // No entropy device: the default source only needs to differ between runs.
        return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

// Kept apart from CurrentSource so that SetShared(nullptr) returns to this same object, which
// continues its sequence instead of being reseeded.
std::shared_ptr<RandomSource>& DefaultSource() {
    static std::shared_ptr<RandomSource> source = std::make_shared<RandomSource>(SeedFromDevice());
    return source;
}

std::shared_ptr<RandomSource>& CurrentSource() {
    static std::shared_ptr<RandomSource> source = DefaultSource();
    return source;
}

}  // namespace

RandomSource::RandomSource(std::uint32_t seed) {
    Seed(seed);
}

std::uint32_t RandomSource::NextUInt32() {
    const std::uint32_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
    // Saved before state_[1] changes; the in-place XORs below depend on their order.
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 11);
    return result;
}

int RandomSource::Next() {
    return Next(2147483647);
}

int RandomSource::Next(int max) {
    if (max < 0) throw std::invalid_argument("RandomSource::Next: max must not be negative");
    // Scales by the high half of a 64-bit product: raw 0x80000000 with max 10 gives 5.
    std::uint64_t scaled = static_cast<std::uint64_t>(NextUInt32()) * static_cast<std::uint64_t>(max);
    return static_cast<int>(scaled >> 32);
}

int RandomSource::Next(int min, int max) {
    if (min > max) throw std::invalid_argument("RandomSource::Next: min must not exceed max");
    // Widened before subtracting, since the span from the lowest to the highest int does not fit
    // in an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt32()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
}

double RandomSource::NextDouble() {
    return Unit(NextUInt32());
}

float RandomSource::value() {
    // 24 bits: every result is an exact float and the top draw lands exactly on 1.
    return static_cast<float>(NextUInt32() >> 8) / 16777215.0f;
}

float RandomSource::Range(float min, float max) {
    float t = value();
    if (t <= 0.0f) return min;
    if (t >= 1.0f) return max;
    // Double keeps max - min finite for any two floats; the clamp absorbs the last rounding.
    double result = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
    // The ends may come reversed, so they are sorted for the clamp: Range(5, 1) with t near 0.5
    // gives about 3.
    float lo = Mathf::Min(min, max), hi = Mathf::Max(min, max);
    return Mathf::Clamp(static_cast<float>(result), lo, hi);
}

int RandomSource::Range(int min, int max) {
    // Catches reversed bounds before Next(min, max) can throw on them.
    if (max <= min) {
        NextUInt32();  // keep one draw per call, whatever the arguments
        return min;
    }
    return Next(min, max);
}

Vector3 RandomSource::onUnitSphere() {
    // Equal steps in z cover equal areas of the sphere, whereas a uniform latitude would crowd the
    // poles.
    double z = 1.0 - 2.0 * Unit(NextUInt32());
    double longitude = kTwoPi * Unit(NextUInt32());
    double r = std::sqrt(std::max(0.0, 1.0 - z * z));
    return {static_cast<float>(r * std::cos(longitude)), static_cast<float>(r * std::sin(longitude)),
            static_cast<float>(z)};
}

Vector3 RandomSource::insideUnitSphere() {
    Vector3 direction = onUnitSphere();
    // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 gives radius
    // 0.5.
    float radius = static_cast<float>(std::cbrt(Unit(NextUInt32())));
    return direction * radius;
}

Vector2 RandomSource::insideUnitCircle() {
    double angle = kTwoPi * Unit(NextUInt32());
    // Area grows with the square of the radius, so a draw of 0.25 gives radius 0.5.
    double radius = std::sqrt(Unit(NextUInt32()));
    return {static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle))};
}

Quaternion RandomSource::rotation() {
    // Separate statements fix the order of the draws; as constructor arguments in parentheses
    // their order would be unspecified.
    double u1 = Unit(NextUInt32());
    double u2 = kTwoPi * Unit(NextUInt32());
    double u3 = kTwoPi * Unit(NextUInt32());
    double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    return Quaternion::Normalize(
        Quaternion(static_cast<float>(a * std::sin(u2)), static_cast<float>(a * std::cos(u2)),
                   static_cast<float>(b * std::sin(u3)), static_cast<float>(b * std::cos(u3))));
}

void RandomSource::Seed(std::uint32_t seed) {
    std::uint64_t mix = seed;
    std::uint64_t first = SplitMix64(mix);
    std::uint64_t second = SplitMix64(mix);
    state_ = {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(first >> 32),
              static_cast<std::uint32_t>(second), static_cast<std::uint32_t>(second >> 32)};
    // Shifts, rotations and XORs keep an all-zero state at zero, so NextUInt32 would return 0
    // forever.
    if (state_[0] == 0 && state_[1] == 0 && state_[2] == 0 && state_[3] == 0) state_[0] = 1;
}

void RandomSource::SetState(const RandomState& state) {
    // Checked before assigning, so a rejected state leaves the current sequence untouched.
    if (state.words[0] == 0 && state.words[1] == 0 && state.words[2] == 0 && state.words[3] == 0)
        throw std::invalid_argument("RandomSource::SetState: the all-zero state is not valid");
    state_ = state.words;
}

std::shared_ptr<RandomSource> Random::Shared() {
    return CurrentSource();
}

void Random::SetShared(std::shared_ptr<RandomSource> source) {
    // Pointers handed out earlier by Shared() keep the old source alive and do not follow the
    // change.
    CurrentSource() = source ? std::move(source) : DefaultSource();
}

void Random::InitState(std::uint32_t seed) {
    Current().Seed(seed);
}

RandomSource& Random::Current() {
    // The reference does not own the source, so it must not be kept across SetShared.
    return *CurrentSource();
}

}  // namespace engine
