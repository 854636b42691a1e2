#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/Runtime.h"

namespace engine {

class AudioListener;
class AudioSource;

// The audio state of one runtime: known clips, live sources and listeners, the backend and the log.
// Sources advance once per frame on unscaled time (sound does not stop when the game is paused by time
// scale), early in the frame, so a sound started in frame N has run one frame's time at frame N + 1.
class AudioSystem final : public RuntimeService {
public:
    AudioSystem();
    ~AudioSystem() override;

    // The running engine's audio; throws std::logic_error when no engine runs.
    static AudioSystem& Current();

    // Clips.
    void RegisterClip(const AudioClip& clip);
    bool HasClip(std::string_view id) const;
    AudioClip GetClip(std::string_view id);  // unknown: length 0 and a warning once per id
    std::size_t ClipCount() const { return clips_.size(); }
    void ClearClips();

    // Backend; null puts the headless one back.
    AudioBackend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioLog& log() { return log_; }

    // Listeners that are enabled, in the order they were enabled.
    const std::vector<AudioListener*>& listeners() const { return listeners_; }
    std::size_t sourceCount() const { return sources_.size(); }

    // --- used by AudioSource and AudioListener ---
    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);

private:
    void Attach(Runtime& runtime);
    void Advance();

    Runtime* runtime_ = nullptr;
    std::uint64_t hook_ = 0;
    std::unordered_map<std::string, float> clips_;
    std::unordered_set<std::string> warnedClips_;
    AudioLog log_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace engine
