#pragma once

class KickEventData;

// The in-match sound's answer to ball contact; the kick controller finds it on the scene's sound manager.
class IKickSounds {
public:
    virtual ~IKickSounds() = default;
    virtual void PlayBallHitSound(const KickEventData& kickEventData) = 0;
};
