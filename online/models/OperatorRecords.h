/*
 * Declares plain data records for targeting rules, configuration and asset publishing, economy
 * uploads, wallets and payouts. The record structs each declare a static JsonSchema that stands
 * for their wire form, while the values sit in ordinary members that callers fill or read
 * directly. Larger bodies are built by nesting: a request or reply holds smaller records by value,
 * in vectors or through shared_ptr. A shared_ptr member starts out null and copies of its owner
 * share the pointee, so check it before use and don't expect a copy to be independent. The few
 * times that have a parsed form are kept as text and turned into date-times on demand.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/text/DateTime.h"
#include "online/json/Json.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/WireBases.h"

// Administration, economy-upload and wallet records. No feature of the game builds or reads them; they exist
// with their wire form for the operator tools that share these bodies.

namespace Online::Server::Models {

// Targeting rules over user properties.

enum class RuleOperationTypeEnum : std::int32_t {
    NONE = 0,
    LOGICAL_OR = 1,
    LOGICAL_AND = 2,
};

// There is no neutral member: the value 0 is CONTAINS_X, so a default-built PropertyOperation
// reads as a "contains" test and not as unset. The day-based comparisons repeat the plain ones in
// the same order, four higher: GREATER_THAN_X is 4 and DAYS_SINCE_GREATER_THAN_X is 8,
// SMALLER_OR_EQUAL_TO_X is 7 and its day form is 11.
enum class PropertyOperationTypeEnum : std::int32_t {
    CONTAINS_X = 0,
    DOES_NOT_CONTAIN_X = 1,
    EXACTLY_MATCHES_X = 2,
    DOES_NOT_MATCH_X = 3,
    GREATER_THAN_X = 4,
    GREATER_OR_EQUAL_TO_X = 5,
    SMALLER_THAN_X = 6,
    SMALLER_OR_EQUAL_TO_X = 7,
    DAYS_SINCE_GREATER_THAN_X = 8,
    DAYS_SINCE_GREATER_OR_EQUAL_TO_X = 9,
    DAYS_SINCE_SMALLER_THAN_X = 10,
    DAYS_SINCE_SMALLER_OR_EQUAL_TO_X = 11,
};

// Compares the user property named user_property with condition_value.
struct PropertyOperation {
    std::string user_property;                   // "user_property"
    PropertyOperationTypeEnum operation_type{};  // "operation_type"
    // Text for each kind of operation, so a numeric or day-count comparison needs its operand
    // converted from this string first.
    std::string condition_value;                 // "condition_value", as text

    static const json::Schema& JsonSchema();
};

// Joins its sub-rules by ruleOperationType.
struct RuleOperation {
    std::shared_ptr<PropertyOperation> propertyOperation;  // "propertyOperation"
    RuleOperationTypeEnum ruleOperationType{};             // "ruleOperationType"
    // The struct holds a vector of itself, which makes a rule a tree of any depth; std::vector
    // allows the still incomplete element type here. Copying a node copies its whole subtree, but
    // the propertyOperation pointers in the copy still point to the same objects. An AND of two
    // tests, for example, is one node with LOGICAL_AND and two entries here.
    std::vector<RuleOperation> subRules;                   // "subRules"

    static const json::Schema& JsonSchema();
};

struct RuleModel : OnlineRequestCommon {
    std::string rule_id;                           // "rule_id"
    std::shared_ptr<RuleOperation> ruleOperation;  // "ruleOperation"

    static const json::Schema& JsonSchema();
};

struct PublishRulesRequest : OnlineRequestCommon {
    std::vector<RuleModel> ruleModelsList;  // "rml"

    static const json::Schema& JsonSchema();
};

struct GetMatchingRulesAdminRequest : OnlineRequestCommon {
    std::string azure_id;  // "rml", the same key as the rule lists

    static const json::Schema& JsonSchema();
};

struct GetRulesListResult : OnlineResultCommon {
    std::vector<RuleModel> ruleModelsList;  // "rml"

    static const json::Schema& JsonSchema();
};

struct AffectedUsersResult : OnlineResultCommon {
    std::int64_t affectedUsers = 0;  // "a"

    static const json::Schema& JsonSchema();
};

// Publication of configuration and assets.

struct GenericEconomyObject {
    // Cells are text on both sides of each map, so numbers in the table stay unparsed at this
    // level.
    std::vector<engine::OrderedMap<std::string, std::string>> csvEntries;  // "csvEntries"

    // Returns a reference to the member, not a copy, so it must not outlive this object, and
    // changing csvEntries changes what the caller sees.
    const std::vector<engine::OrderedMap<std::string, std::string>>& RawCsv() const { return csvEntries; }

    static const json::Schema& JsonSchema();
};

struct PublishConfigRequest : OnlineRequestCommon {
    std::string config_key;                                                  // "ch"
    engine::OrderedMap<std::string, GenericEconomyObject> configDictionary;  // "c_dict"

    static const json::Schema& JsonSchema();
};

// Has the same members and keys as PublishConfigRequest, so the body alone does not tell the two
// apart. They are unrelated types, and a key changed in one has to be changed in the other by
// hand.
struct PublishFullConfigRequest : OnlineRequestCommon {
    std::string config_key;                                                  // "ch"
    engine::OrderedMap<std::string, GenericEconomyObject> configDictionary;  // "c_dict"

    static const json::Schema& JsonSchema();
};

// Carries the tables without a config_key, unlike the two publishing requests.
struct ValidateConfigRequest : OnlineRequestCommon {
    engine::OrderedMap<std::string, GenericEconomyObject> configDictionary;  // "c_dict"

    static const json::Schema& JsonSchema();
};

// Bytes that travel as Base64 text.
struct Base64Bytes {
    std::vector<std::uint8_t> bytes;

    // Compares length and content, so two empty values are equal.
    friend bool operator==(const Base64Bytes&, const Base64Bytes&) = default;
};

struct Asset : ConfigBase {
    std::string Platform;  // "p", required
    std::string Version;   // "v", required
    std::string Name;      // "n", required
    std::string MimeType;  // "m", required
    Base64Bytes Data;      // "d", required

    static const json::Schema& JsonSchema();
};

struct PublishAssetRequest : OnlineRequestCommon {
    // The type is written out in full because the member has the same name and would otherwise
    // change the meaning of Asset inside this struct.
    Online::Server::Models::Asset Asset;  // "a", required

    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models

namespace Online {

// Economy upload. These records send every public member under its own name.

struct KeyParameterRequest : OnlineRequestCommon {
    std::string key;

    static const json::Schema& JsonSchema();
};

struct EconomyEntry : OnlineResultCommon {
    std::string key;
    std::int32_t version = 0;
    std::string json;

    static const json::Schema& JsonSchema();
};

struct EconomyMetaEntry : OnlineResultCommon {
    std::string key;
    std::int64_t last_update = 0;

    static const json::Schema& JsonSchema();
};

struct UploadEconomyRequest : OnlineRequestCommon {
    std::string key;
    // The entry has a key of its own beside the request's key, and nothing in these types keeps
    // the two equal. The sender has to set both.
    std::shared_ptr<EconomyEntry> entry;

    static const json::Schema& JsonSchema();
};

struct UploadEconomyMetaRequest : OnlineRequestCommon {
    std::string key;
    std::shared_ptr<EconomyMetaEntry> entry;

    static const json::Schema& JsonSchema();
};

struct TimeResponse : OnlineResultCommon {
    std::string time;

    static const json::Schema& JsonSchema();
};

// Wallet, vault and payouts.

struct Balance : OnlineResultCommon {
    // Whole units in an int32, whereas the pending-reward and payout values below use float.
    // Moving an amount between them needs a deliberate conversion.
    std::int32_t amount = 0;
    std::string currency;

    static const json::Schema& JsonSchema();
};

struct WalletMetaData {
    std::string optionId;
    std::string categoryId;
    std::string status;

    static const json::Schema& JsonSchema();
};

struct WalletEntry {
    std::string type;
    std::shared_ptr<Balance> value;
    std::shared_ptr<WalletMetaData> extra;
    std::string created_at;

    static const json::Schema& JsonSchema();
};

struct WalletResponse : OnlineResultCommon {
    std::shared_ptr<Balance> balance;
    std::vector<WalletEntry> entries;

    static const json::Schema& JsonSchema();
};

// Same members as WalletResponse, yet a separate type, so code for one does not accept the other.
struct VaultResponse : OnlineResultCommon {
    std::shared_ptr<Balance> balance;
    std::vector<WalletEntry> entries;

    static const json::Schema& JsonSchema();
};

struct VaultTransferRequest : OnlineRequestCommon {
    std::string reason;
    std::shared_ptr<Balance> value;

    static const json::Schema& JsonSchema();
};

struct VaultTransferResponse : OnlineResultCommon {
    std::shared_ptr<Balance> vaultBalance;
    std::shared_ptr<Balance> walletBalance;

    static const json::Schema& JsonSchema();
};

// Has no data members and serves as the scope for the nested types; the data sits in Entry.
struct PendingRewards {
    struct TimeRange {
        std::string start;
        std::string end;

        // Parsed on every read; nullopt when the text is not a date and time.
        std::optional<engine::DateTime> StartDt() const;
        // Each call parses again, so keep the result when it is needed more than once, and test it
        // before use.
        std::optional<engine::DateTime> EndDt() const;

        static const json::Schema& JsonSchema();
    };

    struct Value {
        // A float holds whole numbers exactly only up to 16,777,216; 16,777,217 is already
        // rounded. Fractions such as 0.1 are approximate, so compare with a tolerance.
        float amount = 0.0f;
        std::string currency;

        static const json::Schema& JsonSchema();
    };

    struct Entry : OnlineResultCommon {
        std::string type;
        std::shared_ptr<TimeRange> timeRange;
        std::shared_ptr<PendingRewards::Value> value;

        static const json::Schema& JsonSchema();
    };

    static const json::Schema& JsonSchema();
};

// An option is named by type and id together. The struct defines no equality operator, so callers
// compare both fields.
struct PayoutId {
    std::string type;
    std::int32_t id = 0;

    static const json::Schema& JsonSchema();
};

struct PayoutValue {
    float amount = 0.0f;
    std::string currency;

    static const json::Schema& JsonSchema();
};

struct PayoutOption {
    struct Exchange {
        std::int32_t rate = 0;
        std::string currency;

        static const json::Schema& JsonSchema();
    };

    std::shared_ptr<PayoutId> id;
    std::string name;
    std::string imagePath;
    std::shared_ptr<PayoutValue> payout;
    std::int32_t units = 0;
    std::shared_ptr<PayoutOption::Exchange> exchange;

    static const json::Schema& JsonSchema();
};

struct PayoutProvider {
    std::int32_t id = 0;
    std::string name;
    std::string imagePath;
    std::string description;
    std::vector<PayoutOption> options;

    static const json::Schema& JsonSchema();
};

struct RetrievePayoutProvidersResult : OnlineResultCommon {
    std::vector<PayoutProvider> arrayContainer;

    static const json::Schema& JsonSchema();
};

struct RequestPayout : OnlineRequestCommon {
    std::shared_ptr<PayoutId> option;

    static const json::Schema& JsonSchema();
};

// Differs from RequestPayout in sending the amount along with the option.
struct RequestDynamicPayout : OnlineRequestCommon {
    std::shared_ptr<PayoutId> option;
    float amount = 0.0f;

    static const json::Schema& JsonSchema();
};

struct RequestPaypalLogin {
    static const json::Schema& JsonSchema();
};

struct PayoutStatus {
    // Text, unlike the int32 id in PayoutId, so the two cannot be compared directly.
    std::string id;
    std::int32_t optionId = 0;
    std::int32_t categoryId = 0;
    std::string type;
    std::string status;
    std::string createdAt;

    // Parsed from createdAt and kept once it parses; the minimum date-time while it does not.
    engine::DateTime CreatedAtDateTime() const;

    static const json::Schema& JsonSchema();

private:
    // Mutable so that the const accessor can store the parsed value. The minimum date-time doubles
    // as "not parsed yet", with no separate flag. Since a const read may write here, threads that
    // share one object need their own locking.
    mutable engine::DateTime createdAtDateTime = engine::DateTime::MinValue();
};

struct RetrievePayoutListResult : OnlineResultCommon {
    std::vector<PayoutStatus> arrayContainer;

    static const json::Schema& JsonSchema();
};

struct WalletLog : OnlineResultCommon {
    // Close to WalletEntry but not interchangeable with it: the ids in Extra are int32 where
    // WalletMetaData has strings, and the creation time is private here.
    struct Entry {
        struct Extra {
            std::int32_t categoryId = 0;
            std::int32_t optionId = 0;
            std::string status;
            float amount = 0.0f;

            static const json::Schema& JsonSchema();
        };

        std::string type;
        std::shared_ptr<Balance> value;
        std::shared_ptr<Entry::Extra> extra;

        // The creation time in UTC, parsed from the text once it parses; the minimum date-time while it does
        // not.
        engine::DateTime CreatedAt() const;

        static const json::Schema& JsonSchema();

    private:
        // Private, so outside code reads the time through CreatedAt. JsonSchema can still name
        // this member because it is a static member of the same struct.
        std::string created_at;  // "created_at", the creation time as text
        mutable engine::DateTime _createdAt = engine::DateTime::MinValue();
    };

    std::vector<WalletLog::Entry> arrayContainer;

    static const json::Schema& JsonSchema();
};

}  // namespace Online
