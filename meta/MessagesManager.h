#pragma once

#include "frame/spine/PersistentSingleton.h"

// Stand-in until the inbox manager lands; it replaces this file with the real manager.
// The inbox: loaded once the session owner holds a profile and the popup queue and factory exist.
class MessagesManager : public PersistentSingleton<MessagesManager> {
public:
    bool IsLoaded() const { return isLoaded_; }

protected:
    void OnAwake() override {}
    void ResetInstance() override {}
    void Update() override;

private:
    bool isLoaded_ = false;
};
