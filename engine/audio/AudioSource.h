#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSystem;

// Plays clips by id. Play runs the source's own clip (looping or not); PlayOneShot layers a clip over
// whatever plays, with its own volume scale, and never loops. A clip that does not loop ends by itself
// after its length / |pitch| seconds of unscaled time, so sounds finish while the game is paused by
// time scale. Disabling the source or its object stops it; a disabled source does not play.
class AudioSource final : public Behaviour {
public:
    const std::string& clip() const { return clip_; }
    void SetClip(std::string clipId) { clip_ = std::move(clipId); }
    void SetClip(const AudioClip& clip) { clip_ = clip.id; }

    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Plays the clip each time the source is enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts the source's clip from the beginning (a playing one restarts); nothing without a clip.
    void Play();
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    void PlayOneShot(std::string_view clipId, float volumeScale = 1.0f);
    // Stops the clip and every one-shot; the position goes back to 0.
    void Stop();
    void Pause();
    void UnPause();

    // Something plays and the source is not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position in the source's own clip, in seconds of clip time.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    struct Voice {
        double time = 0.0;
        double length = 0.0;
        int startFrame = 0;
    };

    bool CanPlay(std::string_view what) const;
    void Advance(double dt, int frame);
    void Report();
    void StopVoices(bool notify);

    std::string clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;

    bool playing_ = false;  // the source's own clip
    bool paused_ = false;
    double time_ = 0.0;
    double length_ = 0.0;
    int startFrame_ = 0;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
