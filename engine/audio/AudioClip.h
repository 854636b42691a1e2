#pragma once

#include <string>

namespace engine {

// A sound by id. Headless runs hold no sample data: a clip is its id and its length, which is all that
// playback timing needs. Lengths come from the game's sound table through AudioClips.
struct AudioClip {
    std::string id;
    float length = 0.0f;  // seconds at pitch 1

    bool empty() const { return id.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

}  // namespace engine
