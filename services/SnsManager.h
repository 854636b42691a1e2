#pragma once

#include <string>
#include <utility>

#include "engine/core/Routine.h"
#include "frame/services/ISnsSignIn.h"
#include "frame/spine/PersistentSingleton.h"
#include "online/models/RequestRecords.h"

// Stand-in until the social sign-in glue lands; it replaces this file with the real sign-in manager.
// The social sign-in. This platform has no sign-in service: the manager is ready one frame after it wakes,
// with nobody signed in until SignIn is called. The login reaches it through ISnsSignIn.
class SnsManager : public PersistentSingleton<SnsManager>, public ISnsSignIn {
public:
    using SnsType = Online::Server::Models::SnsType;

    bool IsInitialized() const override { return isInitialized_; }
    bool IsSnsSignedIn() const override { return !snsId_.empty(); }
    // The signed-in id; without a signed-in account it signs out what is left and gives the empty text.
    std::string GetSnsId() override {
        if (!IsSnsSignedIn()) {
            SignOut();
            return {};
        }
        return snsId_;
    }
    SnsType GetSnsType() const override { return SnsType::GoogleId; }

    void SignIn(std::string snsId) { snsId_ = std::move(snsId); }
    void SignOut() { snsId_.clear(); }

protected:
    void OnAwake() override;
    void ResetInstance() override {}
    void OnSingletonDestroy() override { ISnsSignIn::ClearInstance(this); }

private:
    engine::Routine Initialize();

    bool isInitialized_ = false;
    std::string snsId_;
};
