#include "engine/desktop/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

using nlohmann::json;

std::uint32_t HashOf(std::string_view text) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

bool ReadFloat(const json& item, const char* key, float min, float max, float& out, std::string& reason) {
    if (!item.contains(key)) return true;
    const json& v = item[key];
    if (!v.is_number() || !(v.get<float>() >= min && v.get<float>() <= max)) {
        reason = std::string("\"") + key + "\" is not a number from " + std::to_string(min) + " to " +
                 std::to_string(max);
        return false;
    }
    out = v.get<float>();
    return true;
}

std::optional<ClipRecipe> ReadRecipe(const json& item, ClipRecipe recipe, std::string& reason) {
    if (!item.is_object()) {
        reason = "not an object";
        return std::nullopt;
    }
    if (item.contains("wave")) {
        static const std::pair<const char*, ClipRecipe::Wave> kWaves[] = {
            {"sine", ClipRecipe::Wave::Sine},
            {"square", ClipRecipe::Wave::Square},
            {"triangle", ClipRecipe::Wave::Triangle},
            {"saw", ClipRecipe::Wave::Saw},
            {"noise", ClipRecipe::Wave::Noise}};
        const std::string wave = item["wave"].is_string() ? item["wave"].get<std::string>() : "";
        auto it = std::find_if(std::begin(kWaves), std::end(kWaves),
                               [&](const auto& w) { return wave == w.first; });
        if (it == std::end(kWaves)) {
            reason = "\"wave\" is not sine, square, triangle, saw or noise";
            return std::nullopt;
        }
        recipe.wave = it->second;
    }
    if (!ReadFloat(item, "frequency", 1.0f, 20000.0f, recipe.frequency, reason) ||
        !ReadFloat(item, "endFrequency", 0.0f, 20000.0f, recipe.endFrequency, reason) ||
        !ReadFloat(item, "attack", 0.0f, 10.0f, recipe.attack, reason) ||
        !ReadFloat(item, "release", 0.0f, 10.0f, recipe.release, reason) ||
        !ReadFloat(item, "decay", 0.0f, 1000.0f, recipe.decay, reason) ||
        !ReadFloat(item, "volume", 0.0f, 1.0f, recipe.volume, reason) ||
        !ReadFloat(item, "noteSeconds", 0.01f, 10.0f, recipe.noteSeconds, reason))
        return std::nullopt;
    if (item.contains("notes")) {
        const json& notes = item["notes"];
        recipe.notes.clear();
        if (!notes.is_array()) {
            reason = "\"notes\" is not an array";
            return std::nullopt;
        }
        for (const json& n : notes) {
            if (!n.is_number() || !(n.get<float>() >= 0.0f && n.get<float>() <= 20000.0f)) {
                reason = "\"notes\" holds something that is not a frequency";
                return std::nullopt;
            }
            recipe.notes.push_back(n.get<float>());
        }
    }
    return recipe;
}

float Wave(ClipRecipe::Wave wave, double phase, std::uint32_t& noise) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case ClipRecipe::Wave::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
        case ClipRecipe::Wave::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case ClipRecipe::Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case ClipRecipe::Wave::Saw:
            return static_cast<float>(2.0 * p - 1.0);
        case ClipRecipe::Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0.0f;
}

// Linear attack and release over a stretch of `total` seconds, at time t into it; decay on top.
float Envelope(const ClipRecipe& r, double t, double total) {
    double e = 1.0;
    if (r.attack > 0.0f && t < r.attack) e = t / r.attack;
    const double left = total - t;
    if (r.release > 0.0f && left < r.release) e = std::min(e, std::max(0.0, left / r.release));
    if (r.decay > 0.0f) e *= std::exp(-r.decay * t);
    return static_cast<float>(e);
}

}  // namespace

std::optional<ClipSynth> ClipSynth::Parse(std::string_view text, std::vector<std::string>* problems) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (problems) problems->push_back("not a JSON object");
        return std::nullopt;
    }
    ClipSynth synth;
    std::string reason;
    if (root.contains("default")) {
        if (std::optional<ClipRecipe> r = ReadRecipe(root["default"], ClipRecipe{}, reason))
            synth.default_ = *r;
        else if (problems)
            problems->push_back("the default recipe: " + reason);
    }
    if (root.contains("clips")) {
        if (!root["clips"].is_object()) {
            if (problems) problems->push_back("\"clips\" is not an object");
        } else {
            for (const auto& [id, item] : root["clips"].items()) {
                if (std::optional<ClipRecipe> r = ReadRecipe(item, synth.default_, reason))
                    synth.recipes_[id] = *r;
                else if (problems)
                    problems->push_back("clip '" + id + "': " + reason);
            }
        }
    }
    return synth;
}

ClipSynth ClipSynth::Load(const std::string& path) {
    std::optional<std::string> text = Files::ReadAllText(path);
    if (!text) {
        Log::Warning("Sound: cannot read the sound recipes " + path + "; clips use the built-in tone");
        return {};
    }
    std::vector<std::string> problems;
    std::optional<ClipSynth> synth = Parse(*text, &problems);
    for (const std::string& problem : problems) Log::Warning("Sound: " + path + ": " + problem);
    return synth ? std::move(*synth) : ClipSynth{};
}

ClipRecipe ClipSynth::RecipeFor(std::string_view clipId) const {
    if (auto it = recipes_.find(std::string(clipId)); it != recipes_.end()) return it->second;
    // A pitch of its own, within an octave above the default's.
    ClipRecipe recipe = default_;
    const float factor = std::exp2(static_cast<float>(HashOf(clipId) % 1200u) / 1200.0f);
    recipe.frequency *= factor;
    if (recipe.endFrequency > 0.0f) recipe.endFrequency *= factor;
    return recipe;
}

ClipSamples ClipSynth::Make(std::string_view clipId, double lengthSeconds, int sampleRate) const {
    return Generate(RecipeFor(clipId), lengthSeconds, sampleRate, HashOf(clipId));
}

ClipSamples ClipSynth::Generate(const ClipRecipe& r, double lengthSeconds, int sampleRate,
                                std::uint32_t seed) {
    ClipSamples clip;
    clip.sampleRate = sampleRate > 0 ? sampleRate : 22050;
    if (!std::isfinite(lengthSeconds) || lengthSeconds <= 0.0) return clip;
    const double seconds = std::min(lengthSeconds, kMaxSeconds);
    const std::size_t count = static_cast<std::size_t>(std::llround(seconds * clip.sampleRate));
    clip.samples.resize(count);
    std::uint32_t noise = seed | 1u;
    double phase = 0.0;
    const double dt = 1.0 / clip.sampleRate;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) * dt;
        double frequency = r.frequency;
        float envelope = 0.0f;
        if (!r.notes.empty()) {
            const double note = std::floor(t / r.noteSeconds);
            frequency = r.notes[static_cast<std::size_t>(note) % r.notes.size()];
            envelope = frequency > 0.0 ? Envelope(r, t - note * r.noteSeconds, r.noteSeconds) : 0.0f;
        } else {
            if (r.endFrequency > 0.0f)  // an exponential slide sounds even
                frequency =
                    r.frequency * std::pow(static_cast<double>(r.endFrequency) / r.frequency, t / seconds);
            envelope = Envelope(r, t, seconds);
        }
        phase += frequency * dt;
        clip.samples[i] = Wave(r.wave, phase, noise) * envelope * r.volume;
    }
    return clip;
}

}  // namespace engine
