#pragma once

#include "frame/spine/PersistentSingleton.h"

// Stand-in until the purchase manager lands; it replaces this file with the real manager.
// The store purchases: there is no store here, so the initialisation is over once a profile exists.
class PurchaseManager : public PersistentSingleton<PurchaseManager> {
public:
    bool IsLoaded() const { return isLoaded_; }

protected:
    void OnAwake() override {}
    void ResetInstance() override {}
    void Update() override;

private:
    bool isLoaded_ = false;
};
