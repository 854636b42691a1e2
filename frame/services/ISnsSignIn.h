#pragma once

#include <string>

#include "frame/spine/InstalledInterface.h"
#include "online/models/RequestRecords.h"

// The platform sign-in as the login sees it: whether the player is signed in, and with which id. The
// sign-in manager installs it while it lives.
class ISnsSignIn : public InstalledInterface<ISnsSignIn> {
public:
    using SnsType = Online::Server::Models::SnsType;

    virtual ~ISnsSignIn() = default;

    // The sign-in manager's start-up has finished.
    virtual bool IsInitialized() const = 0;
    virtual bool IsSnsSignedIn() const = 0;
    // The sign-in id while signed in; otherwise the manager signs out and answers the empty text.
    virtual std::string GetSnsId() = 0;
    virtual SnsType GetSnsType() const = 0;
};
