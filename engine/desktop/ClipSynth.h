#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/desktop/AudioMixer.h"

namespace engine {

// How a clip without a sound file is made: a wave, a pitch that slides from `frequency` to `endFrequency`,
// an envelope (linear attack and release, optional exponential decay) and a level. With `notes` the clip is a
// tune instead: the notes in turn, each noteSeconds long with its own envelope, round and round.
struct ClipRecipe {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };

    Wave wave = Wave::Sine;
    float frequency = 660.0f;
    float endFrequency = 0.0f;  // 0: no slide
    float attack = 0.005f;      // seconds
    float release = 0.04f;      // seconds
    float decay = 0.0f;         // per second; 0: none
    float volume = 0.4f;
    std::vector<float> notes;  // Hz; 0 is a rest
    float noteSeconds = 0.25f;
};

// The sound recipes of the game, read from a JSON file in the content folder:
//
//   {"default": {"wave": "sine", "frequency": 700, "endFrequency": 500},
//    "clips": {"sfx_coins": {"wave": "square", "frequency": 1200, "decay": 8},
//              "music_bg_music": {"wave": "triangle", "notes": [262, 330, 392, 0], "noteSeconds": 0.3}}}
//
// A clip's recipe starts from the default and changes what it names. A clip id without a recipe takes the
// default with a pitch of its own (from the id), so every clip is
// heard and clips differ. A generated clip lasts exactly the length it is asked for (the sound table's), at
// the given rate, and is the same every time.
class ClipSynth {
public:
    static std::optional<ClipSynth> Parse(std::string_view json, std::vector<std::string>* problems);
    // Reads and parses the file; problems go to the log; an unreadable file gives the built-in default.
    static ClipSynth Load(const std::string& path);

    ClipRecipe RecipeFor(std::string_view clipId) const;
    ClipSamples Make(std::string_view clipId, double lengthSeconds, int sampleRate) const;
    static ClipSamples Generate(const ClipRecipe& recipe, double lengthSeconds, int sampleRate,
                                std::uint32_t seed);

    static constexpr double kMaxSeconds = 600.0;

private:
    ClipRecipe default_;
    std::unordered_map<std::string, ClipRecipe> recipes_;
};

}  // namespace engine
