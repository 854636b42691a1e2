/*
 * Keeps accounts and login sessions in the shared JSON state. Accounts are keyed by device id and
 * sessions by the hash of their access token; the account's "sessionKey" links the two, so a new
 * login or a deletion can find the session to remove. Lookups go through the state's Read and
 * changes through its Update, so related edits to both documents happen in one step.
 */
#include "standin/Accounts.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "engine/crypto/Guid.h"
#include "engine/crypto/SecureRandom.h"
#include "standin/UtcTime.h"

namespace standin {
namespace {

std::string Hex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first, so the byte 0x2f gives "2f" and the text is twice as long as the data.
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 0x0f];
    }
    return text;
}

std::string NewAccessToken() {
    // 32 random bytes give a token of 64 hex digits.
    const std::vector<std::uint8_t> bytes = engine::SecureRandom::Bytes(32);
    return Hex(bytes.data(), bytes.size());
}

}  // namespace

std::string Accounts::TokenHash(std::string_view accessToken) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(accessToken.data(), accessToken.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, size);
}

std::optional<Session> Accounts::FindSession(std::string_view accessToken) const {
    if (accessToken.empty()) return std::nullopt;
    // The stored keys are hashes, so the presented token is hashed the same way before the lookup.
    const std::string key = TokenHash(accessToken);
    return state_.Read([&](const nlohmann::json& root) -> std::optional<Session> {
        auto sessions = root.find("sessions");
        if (sessions == root.end() || !sessions->is_object()) return std::nullopt;
        auto it = sessions->find(key);
        if (it == sessions->end() || !it->is_object()) return std::nullopt;
        Session session;
        session.sessionId = it->value("si", "");
        session.accountId = it->value("aid", "");
        // A session entry without both ids counts as no session.
        if (session.sessionId.empty() || session.accountId.empty()) return std::nullopt;
        return session;
    });
}

LoginGrant Accounts::Login(
    const std::string& deviceId,
    const std::function<void(nlohmann::json& account, const LoginGrant& grant)>& prepare) {
    LoginGrant grant;
    grant.sessionId = engine::Guid::NewGuid().ToStringN();
    grant.accessToken = NewAccessToken();
    const std::string tokenKey = TokenHash(grant.accessToken);
    state_.Update([&](nlohmann::json& root) {
        nlohmann::json& accounts = root["accounts"];
        // operator[] adds a null entry when the key is missing, so this covers a fresh state as
        // well as a value of the wrong type. The reference stays valid while "sessions" is added,
        // since JSON objects here are std::map.
        if (!accounts.is_object()) accounts = nlohmann::json::object();
        nlohmann::json& sessions = root["sessions"];
        if (!sessions.is_object()) sessions = nlohmann::json::object();

        nlohmann::json& account = accounts[deviceId];
        // An entry without a text "aid" is replaced as a whole, so its other fields go too and the
        // login counts as a new account.
        if (!account.is_object() || !account.contains("aid") || !account["aid"].is_string()) {
            account = {{"aid", engine::Guid::NewGuid().ToStringN()},
                       {"did", deviceId},
                       {"cdt", UtcIso(state_.UtcNow())}};
            grant.newAccount = true;
        }
        grant.accountId = account["aid"].get<std::string>();
        // The old session has to go before "sessionKey" is overwritten, as that field is the one
        // link to it; otherwise the old token would go on working.
        if (auto previous = account.find("sessionKey"); previous != account.end() && previous->is_string())
            sessions.erase(previous->get<std::string>());
        account["sessionKey"] = tokenKey;
        sessions[tokenKey] = {{"si", grant.sessionId}, {"aid", grant.accountId}};
        if (prepare) prepare(account, grant);
        // Copied after prepare has run, so the grant carries its changes. Inside prepare,
        // grant.account is still empty.
        grant.account = account;
    });
    return grant;
}

bool Accounts::Delete(const std::string& accountId) {
    return state_.Update([&](nlohmann::json& root) {
        auto accounts = root.find("accounts");
        if (accounts == root.end() || !accounts->is_object()) return false;
        // The accounts are keyed by device id, so finding one by account id takes a scan.
        for (auto it = accounts->begin(); it != accounts->end(); ++it) {
            if (!it->is_object() || it->value("aid", "") != accountId) continue;
            auto sessions = root.find("sessions");
            auto key = it->find("sessionKey");
            // Read from the account before the account itself is erased.
            if (sessions != root.end() && sessions->is_object() && key != it->end() && key->is_string())
                sessions->erase(key->get<std::string>());
            accounts->erase(it);
            // Returns at once because the erase has invalidated the loop's iterator.
            return true;
        }
        return false;
    });
}

}  // namespace standin
