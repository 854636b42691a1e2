#include "match/model/MatchRandom.h"

#include <random>
#include <stdexcept>
#include <string>
#include <utility>

MatchRandom::MatchRandom(std::uint32_t seed) : seed_(seed) {}

void MatchRandom::Reseed(std::uint32_t seed) {
    seed_ = seed;
    for (std::shared_ptr<engine::RandomSource>& stream : streams_) stream.reset();
}

std::size_t MatchRandom::IndexOf(MatchRandomStream purpose) {
    const auto number = static_cast<std::uint32_t>(purpose);
    if (number < 1 || number > kStreamCount)
        throw std::invalid_argument("no match random stream " + std::to_string(number));
    return number - 1;
}

engine::RandomSource& MatchRandom::Stream(MatchRandomStream purpose) {
    std::shared_ptr<engine::RandomSource>& stream = streams_[IndexOf(purpose)];
    if (!stream) stream = std::make_shared<engine::RandomSource>(StreamSeed(seed_, purpose));
    return *stream;
}

void MatchRandom::ReplaceStream(MatchRandomStream purpose, std::shared_ptr<engine::RandomSource> source) {
    if (!source) throw std::invalid_argument("a match random stream needs a source");
    streams_[IndexOf(purpose)] = std::move(source);
}

std::uint32_t MatchRandom::StreamSeed(std::uint32_t seed, MatchRandomStream purpose) {
    // An odd multiplier keeps the purposes' offsets distinct, so within one seed no two streams coincide;
    // the source's own seeding spreads the nearby seeds apart.
    return seed ^ (static_cast<std::uint32_t>(purpose) * 0x9E3779B9u);
}

namespace {

std::shared_ptr<engine::RandomSource>& SeedSource() {
    static std::shared_ptr<engine::RandomSource> source;
    return source;
}

std::uint32_t DeviceSeed() {
    try {
        std::random_device device;
        return device();
    } catch (const std::exception&) {
        // No entropy device: seeds only need to differ between runs, which the shared source already does.
        return engine::Random::Shared()->NextUInt32();
    }
}

}  // namespace

std::uint32_t MatchRandom::NewSeed() {
    std::shared_ptr<engine::RandomSource>& source = SeedSource();
    if (!source) source = std::make_shared<engine::RandomSource>(DeviceSeed());
    return source->NextUInt32();
}

void MatchRandom::SetSeedSource(std::shared_ptr<engine::RandomSource> source) {
    SeedSource() = std::move(source);
}
