#pragma once

#include <functional>
#include <string>

// The platform sign-in kit of the Apple provider. No desktop implementation exists (Linux has no such
// sign-in); only the tests' fake implements it. Answers come when Update processes them.
class IAppleSignInKit {
public:
    enum class CredentialState { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };

    virtual ~IAppleSignInKit() = default;

    virtual void GetCredentialState(const std::string& userId, std::function<void(CredentialState)> onSuccess,
                                    std::function<void(const std::string& error)> onError) = 0;
    // A sign-in with the Apple id, without options, nonce or state; the success gives the credential's user
    // id.
    virtual void LoginWithAppleId(std::function<void(const std::string& userId)> onSuccess,
                                  std::function<void(const std::string& error)> onError) = 0;
    virtual void SetCredentialsRevokedCallback(std::function<void(const std::string& reason)> onRevoked) = 0;
    // Processes the pending answers; called every frame.
    virtual void Update() = 0;
};
