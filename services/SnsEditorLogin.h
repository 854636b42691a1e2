#pragma once

#include "services/IPlatformSns.h"

// The development provider: it answers with no id after a second.
class SnsEditorLogin : public IPlatformSns {
public:
    static constexpr double DelaySeconds = 1.0;

    engine::Task<std::optional<std::string>> SignIn() override;
};
