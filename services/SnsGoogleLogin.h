#pragma once

#include "services/IPlatformSns.h"

// The Google provider: it answers with no id, at once.
class SnsGoogleLogin : public IPlatformSns {
public:
    engine::Task<std::optional<std::string>> SignIn() override {
        return engine::FromResult(std::optional<std::string>());
    }
};
