/*
 * Waits out the fixed delay, then answers that nobody signed in.
 */
#include "services/SnsEditorLogin.h"

#include "engine/tasks/Delay.h"

engine::Task<std::optional<std::string>> SnsEditorLogin::SignIn() {
    co_await engine::Delay(DelaySeconds);
    co_return std::nullopt;
}
