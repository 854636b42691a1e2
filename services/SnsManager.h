#pragma once

#include <string>
#include <utility>

#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"
#include "online/models/RequestRecords.h"

// Stand-in until the social sign-in glue lands; it replaces this file with the real sign-in manager.
// The social sign-in. This platform has no sign-in service: the manager is ready one frame after it wakes,
// with nobody signed in until SignIn is called.
//
// The session owner (online, built before this folder) calls the members defined here in the header, so
// they must stay inline: the online library cannot link against code of this one.
class SnsManager : public PersistentSingleton<SnsManager> {
public:
    using SnsType = Online::Server::Models::SnsType;

    bool IsInitialized() const { return isInitialized_; }
    bool IsSnsSignedIn() const { return !snsId_.empty(); }
    // The signed-in id; without a signed-in account it signs out what is left and gives the empty text.
    std::string GetSnsId() {
        if (!IsSnsSignedIn()) {
            SignOut();
            return {};
        }
        return snsId_;
    }
    SnsType GetSnsType() const { return SnsType::GoogleId; }

    void SignIn(std::string snsId) { snsId_ = std::move(snsId); }
    void SignOut() { snsId_.clear(); }

protected:
    void OnAwake() override;
    void ResetInstance() override {}

private:
    engine::Routine Initialize();

    bool isInitialized_ = false;
    std::string snsId_;
};
