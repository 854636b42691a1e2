#pragma once

#include "frame/spine/InstalledInterface.h"

// The match's play time as the manager hub puts it into a finished match's data. The play-time manager
// installs it while it lives.
class IPlayTime : public InstalledInterface<IPlayTime> {
public:
    virtual ~IPlayTime() = default;

    // Whole seconds of the match under way (halves to the even neighbour); 0 when none was measured.
    virtual int GetCurrentGamePlayTime() const = 0;

    // Through the installed manager; 0 without one.
    static int CurrentGamePlayTime() {
        const IPlayTime* playTime = Instance();
        return playTime != nullptr ? playTime->GetCurrentGamePlayTime() : 0;
    }
};
