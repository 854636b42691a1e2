#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/tasks/Task.h"
#include "services/IPlatformSns.h"

namespace test_support {

// A sign-in provider that answers as the test says: at once with `answer`, or, with `holds`, when the test
// calls Answer (or Fail). Counts its sign-ins.
class FakePlatformSns : public IPlatformSns {
public:
    std::optional<std::string> answer;
    bool holds = false;
    int signIns = 0;

    engine::Task<std::optional<std::string>> SignIn() override {
        ++signIns;
        pending_ = engine::TaskCompletionSource<std::optional<std::string>>();
        if (!holds) pending_.TrySetResult(answer);
        return pending_.GetTask();
    }
    void Answer(std::optional<std::string> id) { pending_.TrySetResult(std::move(id)); }
    void Fail() { pending_.TrySetException(std::make_exception_ptr(std::runtime_error("provider broke"))); }

private:
    engine::TaskCompletionSource<std::optional<std::string>> pending_;
};

}  // namespace test_support
