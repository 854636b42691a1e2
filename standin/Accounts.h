#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "standin/State.h"

namespace standin {

struct Session {
    std::string sessionId;
    std::string accountId;
};

struct LoginGrant {
    std::string accountId;
    std::string sessionId;
    std::string accessToken;
    bool newAccount = false;
    nlohmann::json account;  // the account document after the login
};

// Accounts by device id and their sessions, kept in the state's "accounts" and "sessions" documents.
// Only a hash of each access token is kept, so the state file holds no usable token. One session per
// account: a new login replaces the previous one.
class Accounts {
public:
    explicit Accounts(State& state) : state_(state) {}

    std::optional<Session> FindSession(std::string_view accessToken) const;

    // Makes the account on the device's first login ({"aid", "did", "cdt"}) and gives it a fresh session
    // id and access token; prepare(account, grant) then brings the account document up to date (its
    // profile), under the state's lock and before the state is written.
    LoginGrant Login(const std::string& deviceId,
                     const std::function<void(nlohmann::json& account, const LoginGrant& grant)>& prepare);

    // Removes the account and its session: the device's next login makes a new account. False when no
    // account has that id.
    bool Delete(const std::string& accountId);

    static std::string TokenHash(std::string_view accessToken);

private:
    State& state_;
};

}  // namespace standin
