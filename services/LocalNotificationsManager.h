#pragma once

#include "frame/spine/PersistentSingleton.h"

// Stand-in until the local-notification glue lands; it replaces this file with the real manager.
// The local notifications; the start-up only waits until it exists.
class LocalNotificationsManager : public PersistentSingleton<LocalNotificationsManager> {
protected:
    void OnAwake() override {}
    void ResetInstance() override {}
};
