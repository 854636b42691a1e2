/*
 * Maps the operator, economy, wallet and payout records to JSON by pairing key strings with member
 * pointers, one schema per record. A JsonSchema() call builds its schema on the first use as a
 * function-local static, which C++ initialises once even under concurrent calls, and then returns
 * a reference to that same object. The key strings are the wire contract: renaming a member leaves
 * the JSON alone, while editing a string changes it. Beside the schemas stand a codec that carries
 * raw bytes as Base64 and accessors that turn date texts bound by the schemas into engine
 * date-times when asked.
 */
#include "online/models/OperatorRecords.h"

#include <optional>
#include <string>

#include "engine/crypto/Base64.h"
#include "online/json/JsonSchema.h"

namespace {

// Date-times of the wallet texts: ISO 8601 as the service writes it.
std::optional<engine::DateTime> ParseDateText(const std::string& text) {
    // Shared by the four date accessors below, so they accept the same format. The optional passes
    // a failed parse on to the caller, and each accessor decides what failure looks like from
    // outside.
    return engine::DateTime::ParseIso8601(text);
}

}  // namespace

// The binder has no byte-array form of its own; these bytes travel as one Base64 string.
template <>
struct json::detail::Codec<Online::Server::Models::Base64Bytes> {
    using Bytes = Online::Server::Models::Base64Bytes;
    // Three bytes become four characters: the bytes 1, 2, 3 are written as the string "AQID".
    // AppendString then puts that text into the output as a JSON string.
    static void Write(const Bytes& value, std::string& out, const Path& path) {
        AppendString(out, engine::Base64::Encode(value.bytes), path);
    }
    // Accepts only a JSON string that decodes as Base64. Both failures report the same expectation
    // together with the path, so the message points at the offending field. The target is assigned
    // only after decoding succeeds, so rejected input leaves its old bytes in place.
    static void Read(Dom& value, Bytes& into, const Path& path) {
        // Has to come before get_ref, which may only be asked for a string reference when the node
        // holds a string. A number, object or JSON null that reaches this codec ends here.
        if (!value.is_string()) FailExpected(path, "Base64 text", value);
        auto bytes = engine::Base64::Decode(value.get_ref<const std::string&>());
        // Relies on FailExpected not returning: the next line dereferences the optional without
        // another test.
        if (!bytes) FailExpected(path, "Base64 text", value);
        // Moves the decoded buffer instead of copying it, which matters for large payloads.
        into.bytes = std::move(*bytes);
    }
    // The byte record has no null state, so even one with zero bytes is reported as a present
    // value.
    static bool IsNull(const Bytes&) { return false; }
};

namespace Online::Server::Models {

// These keys are snake_case while RuleOperation uses camelCase. The spelling follows the wire and
// not one style, so keep each string exactly as it is.
const json::Schema& PropertyOperation::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PropertyOperation>()
                                           .Field("user_property", &PropertyOperation::user_property)
                                           .Field("operation_type", &PropertyOperation::operation_type)
                                           .Field("condition_value", &PropertyOperation::condition_value)
                                           .Build();
    return schema;
}

// Initialising a local static must not re-enter the same function, which is undefined behaviour.
// Whatever subRules holds, building this schema must therefore not call back into
// RuleOperation::JsonSchema.
const json::Schema& RuleOperation::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<RuleOperation>()
                                           .Field("propertyOperation", &RuleOperation::propertyOperation)
                                           .Field("ruleOperationType", &RuleOperation::ruleOperationType)
                                           .Field("subRules", &RuleOperation::subRules)
                                           .Build();
    return schema;
}

// Mixes both key styles in one record, "rule_id" beside "ruleOperation". Base names the common
// request type, so the shared part is kept in one place and is not listed again here.
const json::Schema& RuleModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<RuleModel>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("rule_id", &RuleModel::rule_id)
                                           .Field("ruleOperation", &RuleModel::ruleOperation)
                                           .Build();
    return schema;
}

// The wire key is the short "rml" while the member is ruleModelsList. Searching for the member
// name in captured JSON finds nothing; search for the key.
const json::Schema& PublishRulesRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PublishRulesRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("rml", &PublishRulesRequest::ruleModelsList)
                                           .Build();
    return schema;
}

const json::Schema& GetMatchingRulesAdminRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GetMatchingRulesAdminRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("rml", &GetMatchingRulesAdminRequest::azure_id)
                                           .Build();
    return schema;
}

// The list travels under "rml" here too, as in PublishRulesRequest, but this is a reply and so
// builds on OnlineResultCommon instead of the request base.
const json::Schema& GetRulesListResult::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GetRulesListResult>()
                                           .Base<OnlineResultCommon>()
                                           .Field("rml", &GetRulesListResult::ruleModelsList)
                                           .Build();
    return schema;
}

// The one-letter key "a" is scoped to its record: PublishAssetRequest uses the same letter for a
// different member without conflict, since each schema is a separate object.
const json::Schema& AffectedUsersResult::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<AffectedUsersResult>()
                                           .Base<OnlineResultCommon>()
                                           .Field("a", &AffectedUsersResult::affectedUsers)
                                           .Build();
    return schema;
}

// No Base call, so only csvEntries is bound and no common request or result part is attached to
// this record.
const json::Schema& GenericEconomyObject::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GenericEconomyObject>()
                                           .Field("csvEntries", &GenericEconomyObject::csvEntries)
                                           .Build();
    return schema;
}

// Member and key differ in both fields: config_key travels as "ch" and configDictionary as
// "c_dict".
const json::Schema& PublishConfigRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PublishConfigRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("ch", &PublishConfigRequest::config_key)
                                           .Field("c_dict", &PublishConfigRequest::configDictionary)
                                           .Build();
    return schema;
}

// Uses the same two keys as PublishConfigRequest but binds them to its own members through its own
// static. A key changed in one schema does not follow in the other, so edit both if they are to
// stay alike.
const json::Schema& PublishFullConfigRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PublishFullConfigRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("ch", &PublishFullConfigRequest::config_key)
                                           .Field("c_dict", &PublishFullConfigRequest::configDictionary)
                                           .Build();
    return schema;
}

// Binds the dictionary under the same "c_dict" key as the two publish requests, but lists no "ch",
// so this schema by itself sends no config key.
const json::Schema& ValidateConfigRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ValidateConfigRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("c_dict", &ValidateConfigRequest::configDictionary)
                                           .Build();
    return schema;
}

// All five fields are marked Required::Always, where most records here leave the builder's
// default. A field added to this record needs a deliberate choice between the two. The base is
// ConfigBase, not one of the common request or result types.
const json::Schema& Asset::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<Asset>()
                                           .Base<ConfigBase>()
                                           .Field("p", &Asset::Platform, json::Required::Always)
                                           .Field("v", &Asset::Version, json::Required::Always)
                                           .Field("n", &Asset::Name, json::Required::Always)
                                           .Field("m", &Asset::MimeType, json::Required::Always)
                                           .Field("d", &Asset::Data, json::Required::Always)
                                           .Build();
    return schema;
}

// The member is called Asset, like the record type above. The qualified
// &PublishAssetRequest::Asset selects the member, so the qualifier has to stay. The field is
// marked Required::Always, as the fields of the record are.
const json::Schema& PublishAssetRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PublishAssetRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("a", &PublishAssetRequest::Asset, json::Required::Always)
                                           .Build();
    return schema;
}

}  // namespace Online::Server::Models

namespace Online {

// Parses the text again on every call and keeps nothing, so a changed start shows at once. Callers
// have to test the optional, because a text that does not parse has no date to return.
std::optional<engine::DateTime> PendingRewards::TimeRange::StartDt() const {
    return ParseDateText(start);
}

// Works like StartDt on the other bound. The two are parsed independently: one may be present
// while the other is missing, and nothing here checks that start comes before end.
std::optional<engine::DateTime> PendingRewards::TimeRange::EndDt() const {
    return ParseDateText(end);
}

// Parses createdAt on demand and keeps the result in createdAtDateTime, with MinValue meaning "not
// parsed yet". A failed parse stores nothing, so the caller gets MinValue and the next call tries
// again. The method is const yet writes the field, so sharing one object between threads needs
// outside locking.
engine::DateTime PayoutStatus::CreatedAtDateTime() const {
    if (createdAtDateTime == engine::DateTime::MinValue()) {
        // Stores the parsed value as it comes, without the ToUniversalTime step that
        // WalletLog::Entry::CreatedAt applies. Keep that in mind before comparing or sorting dates
        // from the two sources together.
        if (const auto parsed = ParseDateText(createdAt)) createdAtDateTime = *parsed;
    }
    return createdAtDateTime;
}

// Same lazy scheme as PayoutStatus::CreatedAtDateTime, but the kept value is converted to
// universal time. Once a date is stored the text is not read again, so code that replaces
// created_at on a used entry must also set _createdAt back to MinValue.
engine::DateTime WalletLog::Entry::CreatedAt() const {
    if (_createdAt == engine::DateTime::MinValue()) {
        const auto parsed = ParseDateText(created_at);
        // Returns before the conversion, so the failure marker stays exactly MinValue and callers
        // can compare against it. The cache is untouched, and a later call parses again.
        if (!parsed) return engine::DateTime::MinValue();
        // Converts once, when storing, so that later calls return the universal time straight from
        // the cache.
        _createdAt = parsed->ToUniversalTime();
    }
    return _createdAt;
}

const json::Schema& KeyParameterRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<KeyParameterRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("key", &KeyParameterRequest::key)
                                           .Build();
    return schema;
}

// Builds on the result base, although the UploadEconomyRequest below has a field called entry as
// well as its own key; the key of this record is bound separately.
const json::Schema& EconomyEntry::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<EconomyEntry>()
                                           .Base<OnlineResultCommon>()
                                           .Field("key", &EconomyEntry::key)
                                           .Field("version", &EconomyEntry::version)
                                           .Field("json", &EconomyEntry::json)
                                           .Build();
    return schema;
}

// Carries last_update where EconomyEntry carries version and json, so the two schemas share only
// the result base and "key".
const json::Schema& EconomyMetaEntry::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<EconomyMetaEntry>()
                                           .Base<OnlineResultCommon>()
                                           .Field("key", &EconomyMetaEntry::key)
                                           .Field("last_update", &EconomyMetaEntry::last_update)
                                           .Build();
    return schema;
}

// Here "key" sits at the top level of the request beside "entry", and the schema does not check
// that it agrees with anything inside the entry.
const json::Schema& UploadEconomyRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<UploadEconomyRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("key", &UploadEconomyRequest::key)
                                           .Field("entry", &UploadEconomyRequest::entry)
                                           .Build();
    return schema;
}

// Has the same keys as UploadEconomyRequest, bound to the members of a different class, so a body
// must be read with the schema of its own request type.
const json::Schema& UploadEconomyMetaRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<UploadEconomyMetaRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("key", &UploadEconomyMetaRequest::key)
                                           .Field("entry", &UploadEconomyMetaRequest::entry)
                                           .Build();
    return schema;
}

const json::Schema& TimeResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TimeResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("time", &TimeResponse::time)
                                           .Build();
    return schema;
}

// Has the result base, unlike PendingRewards::Value and PayoutValue, which bind the same "amount"
// and "currency" keys with no base.
const json::Schema& Balance::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<Balance>()
                                           .Base<OnlineResultCommon>()
                                           .Field("amount", &Balance::amount)
                                           .Field("currency", &Balance::currency)
                                           .Build();
    return schema;
}

const json::Schema& WalletMetaData::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<WalletMetaData>()
                                           .Field("optionId", &WalletMetaData::optionId)
                                           .Field("categoryId", &WalletMetaData::categoryId)
                                           .Field("status", &WalletMetaData::status)
                                           .Build();
    return schema;
}

// created_at is bound as a plain field; this record has no date accessor here, unlike
// WalletLog::Entry, which uses the same four keys.
const json::Schema& WalletEntry::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<WalletEntry>()
                                           .Field("type", &WalletEntry::type)
                                           .Field("value", &WalletEntry::value)
                                           .Field("extra", &WalletEntry::extra)
                                           .Field("created_at", &WalletEntry::created_at)
                                           .Build();
    return schema;
}

const json::Schema& WalletResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<WalletResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("balance", &WalletResponse::balance)
                                           .Field("entries", &WalletResponse::entries)
                                           .Build();
    return schema;
}

// Matches WalletResponse key for key, yet is a separate schema, so a field added to one reply does
// not appear in the other.
const json::Schema& VaultResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<VaultResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("balance", &VaultResponse::balance)
                                           .Field("entries", &VaultResponse::entries)
                                           .Build();
    return schema;
}

const json::Schema& VaultTransferRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<VaultTransferRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("reason", &VaultTransferRequest::reason)
                                           .Field("value", &VaultTransferRequest::value)
                                           .Build();
    return schema;
}

// Reports both sides of the transfer under separate keys, whereas WalletResponse and VaultResponse
// each use a plain "balance".
const json::Schema& VaultTransferResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<VaultTransferResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("vaultBalance", &VaultTransferResponse::vaultBalance)
                                           .Field("walletBalance", &VaultTransferResponse::walletBalance)
                                           .Build();
    return schema;
}

// Binds only the two texts. StartDt and EndDt work from them afterwards, so a text that is not a
// date does not fail in those accessors until they are called.
const json::Schema& PendingRewards::TimeRange::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TimeRange>()
                                           .Field("start", &TimeRange::start)
                                           .Field("end", &TimeRange::end)
                                           .Build();
    return schema;
}

const json::Schema& PendingRewards::Value::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<Value>()
                                           .Field("amount", &Value::amount)
                                           .Field("currency", &Value::currency)
                                           .Build();
    return schema;
}

// Inside this member function the short name Entry means PendingRewards::Entry. WalletLog has an
// Entry of its own with other fields, so a block copied between them would bind different members.
const json::Schema& PendingRewards::Entry::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<Entry>()
                                           .Base<OnlineResultCommon>()
                                           .Field("type", &Entry::type)
                                           .Field("timeRange", &Entry::timeRange)
                                           .Field("value", &Entry::value)
                                           .Build();
    return schema;
}

const json::Schema& PendingRewards::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PendingRewards>().Build();
    return schema;
}

const json::Schema& PayoutId::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<PayoutId>().Field("type", &PayoutId::type).Field("id", &PayoutId::id).Build();
    return schema;
}

const json::Schema& PayoutValue::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PayoutValue>()
                                           .Field("amount", &PayoutValue::amount)
                                           .Field("currency", &PayoutValue::currency)
                                           .Build();
    return schema;
}

// Nested in PayoutOption and bound with its own schema, separate from the option's "exchange"
// field.
const json::Schema& PayoutOption::Exchange::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<Exchange>()
                                           .Field("rate", &Exchange::rate)
                                           .Field("currency", &Exchange::currency)
                                           .Build();
    return schema;
}

const json::Schema& PayoutOption::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PayoutOption>()
                                           .Field("id", &PayoutOption::id)
                                           .Field("name", &PayoutOption::name)
                                           .Field("imagePath", &PayoutOption::imagePath)
                                           .Field("payout", &PayoutOption::payout)
                                           .Field("units", &PayoutOption::units)
                                           .Field("exchange", &PayoutOption::exchange)
                                           .Build();
    return schema;
}

const json::Schema& PayoutProvider::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PayoutProvider>()
                                           .Field("id", &PayoutProvider::id)
                                           .Field("name", &PayoutProvider::name)
                                           .Field("imagePath", &PayoutProvider::imagePath)
                                           .Field("description", &PayoutProvider::description)
                                           .Field("options", &PayoutProvider::options)
                                           .Build();
    return schema;
}

// The payload sits under "arrayContainer", a key also used by RetrievePayoutListResult and
// WalletLog. Each binds it to its own member, so the key alone does not tell which reply it is.
const json::Schema& RetrievePayoutProvidersResult::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<RetrievePayoutProvidersResult>()
            .Base<OnlineResultCommon>()
            .Field("arrayContainer", &RetrievePayoutProvidersResult::arrayContainer)
            .Build();
    return schema;
}

const json::Schema& RequestPayout::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<RequestPayout>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("option", &RequestPayout::option)
                                           .Build();
    return schema;
}

// Adds "amount" to what RequestPayout sends; the option key is the same in both.
const json::Schema& RequestDynamicPayout::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<RequestDynamicPayout>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("option", &RequestDynamicPayout::option)
                                           .Field("amount", &RequestDynamicPayout::amount)
                                           .Build();
    return schema;
}

const json::Schema& RequestPaypalLogin::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<RequestPaypalLogin>().Build();
    return schema;
}

// Only the createdAt text is bound. The cached createdAtDateTime is left out, so the parsed form
// stays out of the JSON. The key is "createdAt" here but "created_at" in the wallet records.
const json::Schema& PayoutStatus::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PayoutStatus>()
                                           .Field("id", &PayoutStatus::id)
                                           .Field("optionId", &PayoutStatus::optionId)
                                           .Field("categoryId", &PayoutStatus::categoryId)
                                           .Field("type", &PayoutStatus::type)
                                           .Field("status", &PayoutStatus::status)
                                           .Field("createdAt", &PayoutStatus::createdAt)
                                           .Build();
    return schema;
}

const json::Schema& RetrievePayoutListResult::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<RetrievePayoutListResult>()
                                           .Base<OnlineResultCommon>()
                                           .Field("arrayContainer", &RetrievePayoutListResult::arrayContainer)
                                           .Build();
    return schema;
}

// Shares three keys with WalletMetaData and adds "amount". The different listing order does not
// matter to a reader, since JSON object members are unordered.
const json::Schema& WalletLog::Entry::Extra::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<Extra>()
                                           .Field("categoryId", &Extra::categoryId)
                                           .Field("optionId", &Extra::optionId)
                                           .Field("status", &Extra::status)
                                           .Field("amount", &Extra::amount)
                                           .Build();
    return schema;
}

// _createdAt is deliberately absent from the field list: it is derived from created_at by
// CreatedAt(), and binding it would put the cache on the wire.
const json::Schema& WalletLog::Entry::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<Entry>()
                                           .Field("type", &Entry::type)
                                           .Field("value", &Entry::value)
                                           .Field("extra", &Entry::extra)
                                           .Field("created_at", &Entry::created_at)
                                           .Build();
    return schema;
}

const json::Schema& WalletLog::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<WalletLog>()
                                           .Base<OnlineResultCommon>()
                                           .Field("arrayContainer", &WalletLog::arrayContainer)
                                           .Build();
    return schema;
}

}  // namespace Online
