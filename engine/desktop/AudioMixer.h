#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// The samples of one clip: mono floats at their own rate.
struct ClipSamples {
    int sampleRate = 22050;
    std::vector<float> samples;

    double length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

// The desktop's own small mixer: voices of clips summed into the output, each with a volume, a pitch (by
// resampling: pitch 2 plays twice as fast and an octave up; the sign is ignored, as the engine's timing
// does), mute, pause and loop. Voices belong to a source: Play replaces the source's clip voice, a one-shot
// is layered over what plays; Stop, SetPaused and SetLevels act on every voice of the source, except that a
// one-shot keeps the volume it was started with. Voices that run out are dropped.
//
// Mix runs on the audio thread, everything else on the main thread; one lock guards the voices.
class AudioMixer {
public:
    AudioMixer(int outputRate, int channels);

    // The output format, before the device starts pulling samples.
    void Configure(int outputRate, int channels);

    void Play(std::uint64_t source, std::shared_ptr<const ClipSamples> clip, float volume, float pitch,
              bool loop, bool mute, bool oneShot);
    void Stop(std::uint64_t source);
    void SetPaused(std::uint64_t source, bool paused);
    void SetLevels(std::uint64_t source, float volume, float pitch, bool mute);
    void StopAll();

    // Writes `frames` interleaved frames (adding nothing over silence when no voice plays).
    void Mix(float* out, int frames);

    int outputRate() const { return outputRate_.load(); }
    int channels() const { return channels_.load(); }
    std::size_t voiceCount() const;

private:
    struct Voice {
        std::uint64_t source = 0;
        std::shared_ptr<const ClipSamples> clip;
        double position = 0.0;  // in clip samples
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool mute = false;
        bool paused = false;
        bool oneShot = false;
    };

    std::atomic<int> outputRate_;
    std::atomic<int> channels_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
};

}  // namespace engine
