#pragma once

#include "frame/spine/PersistentSingleton.h"

// Stand-in until the tutorial manager lands; it replaces this file with the real manager.
// The tutorial: ready once the session owner holds a tutorial profile and the manager hub exists.
class FTUEManager : public PersistentSingleton<FTUEManager> {
public:
    bool IsReady() const { return isReady_; }
    // True while the tutorial profile says the intro match has not been played.
    bool ShouldPlayIntroMatch() const;
    void IntroMatchStarted() { introMatchRunning_ = true; }
    bool IsIntroMatchRunning() const { return introMatchRunning_; }

protected:
    void OnAwake() override {}
    void ResetInstance() override {}
    void Update() override;

private:
    bool isReady_ = false;
    bool introMatchRunning_ = false;
};
