#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/desktop/AudioMixer.h"
#include "engine/desktop/ClipSynth.h"

namespace engine {

// The samples of every clip id, made once and kept: the clip's sound file when the content folder has one
// (clips/<id>.ogg, then clips/<id>.wav), else generated from its recipe at the length the engine knows for
// the clip. Only plain ids ([A-Za-z0-9_.-]) are looked up as files. Main thread.
class ClipBank {
public:
    static constexpr int kSynthRate = 22050;

    ClipBank(std::string soundFolder, ClipSynth synth);

    std::shared_ptr<const ClipSamples> Get(const std::string& clipId, double lengthSeconds);
    std::size_t size() const { return clips_.size(); }

    // A WAV or OGG file as mono samples; nullopt (and a log line) when it does not decode.
    static std::optional<ClipSamples> LoadFile(const std::string& path);

private:
    std::string soundFolder_;
    ClipSynth synth_;
    std::unordered_map<std::string, std::shared_ptr<const ClipSamples>> clips_;
};

}  // namespace engine
