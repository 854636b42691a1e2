#pragma once

#include "frame/spine/PersistentSingleton.h"

// Stand-in until the rewarded-ads glue lands; it replaces this file with the real ads manager.
// The rewarded ads; the start-up only waits until it exists.
class AdsManager : public PersistentSingleton<AdsManager> {
protected:
    void OnAwake() override {}
    void ResetInstance() override {}
};
