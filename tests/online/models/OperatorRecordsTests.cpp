// Operator and wallet records: member-name keys, the asset bytes, and the cached date-time readers.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/DateTime.h"
#include "online/json/JsonSchema.h"
#include "online/models/OperatorRecords.h"
#include "support/JsonRecords.h"

namespace {

using namespace Online::Server::Models;
using test_support::ReadFails;
using test_support::ReadOk;
using test_support::Written;

// A default-built request already holds an asset object, so writing it gives empty strings instead
// of failing on an absent "a". Reading is stricter: a null "a", no "a" at all, and an asset
// without "d" are each refused.
TEST(OperatorRecordsTests, ANewAssetRequestWritesWithoutARequiredFailure) {
    const PublishAssetRequest request;
    EXPECT_EQ(json::Write(request), R"({"rqid":"","a":{"p":"","v":"","n":"","m":"","d":""}})");
    ReadFails<PublishAssetRequest>(R"({"a":null})");
    ReadFails<PublishAssetRequest>(R"({"rqid":"x"})");
    ReadFails<Asset>(R"({"p":"android","v":"1","n":"x","m":"image/png"})");  // no "d"
}

// One table drives both directions. Lengths 1, 2 and 3 give two, one and no padding signs, and the
// last row pins the standard alphabet: 00 ff fe splits into the six-bit values 0, 15, 63 and 62,
// which are A, P, / and +.
TEST(OperatorRecordsTests, AssetBytesTravelAsBase64) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {{'f'}, "Zg=="},
        {{'f', 'o'}, "Zm8="},
        {{'f', 'o', 'o'}, "Zm9v"},
        {{'f', 'o', 'o', 'b', 'a', 'r'}, "Zm9vYmFy"},
        {{0x00, 0xff, 0xfe, 0x80}, "AP/+gA=="},
    };
    for (const Case& c : cases) {
        Asset asset;
        asset.Data.bytes = c.bytes;
        const nlohmann::json written = Written(asset);
        EXPECT_EQ(written["d"], c.text);
        // Base64 text holds no quotes or backslashes, so it can be spliced into the JSON without
        // escaping.
        const auto read =
            ReadOk<Asset>(R"({"p":"","v":"","n":"","m":"","d":")" + std::string(c.text) + R"("})");
        EXPECT_EQ(read.Data.bytes, c.bytes) << c.text;
    }
    // Each value carries its own quotes, so 12 and null reach the reader as non-strings. The
    // strings fail for different reasons: too little padding, a lone symbol (six bits, less than a
    // byte), a sign outside the alphabet, and data after the padding.
    const char* broken[] = {R"("Zg=")", R"("Z===")", R"("Zm9v!A==")", R"("Zg==Zg==")", "12", "null"};
    for (const char* value : broken) {
        ReadFails<Asset>(std::string(R"({"p":"","v":"","n":"","m":"","d":)") + value + "}");
    }
}

// The expected text also pins that both enumerations here travel as numbers: LOGICAL_AND and
// EXACTLY_MATCHES_X are each written as 2. A null property operation is written as null, not left
// out.
TEST(OperatorRecordsTests, RuleRecordsTravelUnderTheirMemberNames) {
    RuleModel rule;
    rule.rule_id = "rule-1";
    rule.ruleOperation = std::make_shared<RuleOperation>();
    rule.ruleOperation->ruleOperationType = RuleOperationTypeEnum::LOGICAL_AND;
    RuleOperation leaf;
    leaf.propertyOperation = std::make_shared<PropertyOperation>();
    leaf.propertyOperation->user_property = "Device_Platform";
    leaf.propertyOperation->operation_type = PropertyOperationTypeEnum::EXACTLY_MATCHES_X;
    leaf.propertyOperation->condition_value = "Android";
    // The stored copy shares its PropertyOperation with leaf through the shared_ptr. The leaf's
    // own type is never set, which gives the 0 in the inner object.
    rule.ruleOperation->subRules.push_back(leaf);
    const std::string text = json::Write(rule);
    EXPECT_EQ(
        text,
        R"({"rqid":"","rule_id":"rule-1","ruleOperation":{"propertyOperation":null,"ruleOperationType":2,)"
        R"("subRules":[{"propertyOperation":{"user_property":"Device_Platform","operation_type":2,)"
        R"("condition_value":"Android"},"ruleOperationType":0,"subRules":[]}]}})");
    EXPECT_EQ(json::Write(ReadOk<RuleModel>(text)), text);

    // "rml" is a single id in this request but the list of rules in GetRulesListResult, so a key
    // has meaning only within its record.
    GetMatchingRulesAdminRequest admin;
    admin.azure_id = "p-1";
    EXPECT_EQ(json::Write(admin), R"({"rqid":"","rml":"p-1"})");
    EXPECT_EQ(ReadOk<GetRulesListResult>(R"({"rml":[{"rule_id":"a"}]})").ruleModelsList.size(), 1u);
    EXPECT_EQ(ReadOk<AffectedUsersResult>(R"({"a":12})").affectedUsers, 12);
}

TEST(OperatorRecordsTests, PublicationRecordsKeepTheirTables) {
    const auto request = ReadOk<PublishConfigRequest>(
        R"({"ch":"default","c_dict":{"Sheet_B":{"csvEntries":[{"id":"1","name":"x"}]},"Sheet_A":{"csvEntries":[]}}})");
    EXPECT_EQ(request.config_key, "default");
    ASSERT_EQ(request.configDictionary.size(), 2u);
    // Sheet_B comes first in the text and stays first; a container sorted by key would put Sheet_A
    // at the front.
    EXPECT_EQ(request.configDictionary.begin()->first, "Sheet_B");
    const auto& rows = request.configDictionary.at("Sheet_B").RawCsv();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("name"), "x");
    // A fresh request writes its empty table but no "ch" key, although config_key is read from
    // "ch".
    EXPECT_EQ(json::Write(ValidateConfigRequest{}), R"({"rqid":"","c_dict":{}})");
}

TEST(OperatorRecordsTests, WalletRecordsSendEveryMemberUnderItsName) {
    const auto wallet = ReadOk<Online::WalletResponse>(
        R"({"balance":{"amount":120,"currency":"USD"},"entries":[{"type":"credit","value":{"amount":5,"currency":"USD"},)"
        R"("extra":{"optionId":"o","categoryId":"c","status":"done"},"created_at":"2025-03-01T10:00:00Z"}]})");
    ASSERT_NE(wallet.balance, nullptr);
    EXPECT_EQ(wallet.balance->amount, 120);
    ASSERT_EQ(wallet.entries.size(), 1u);
    EXPECT_EQ(wallet.entries[0].extra->status, "done");
    EXPECT_EQ(wallet.entries[0].created_at, "2025-03-01T10:00:00Z");

    Online::EconomyEntry entry;
    entry.key = "k";
    entry.version = 3;
    entry.json = "{}";
    EXPECT_EQ(json::Write(entry), R"({"key":"k","version":3,"json":"{}"})");

    Online::RequestDynamicPayout payout;
    payout.option = std::make_shared<Online::PayoutId>();
    payout.option->type = "paypal";
    payout.option->id = 4;
    // 2.5 is exact in binary, so the float can be compared as text without stray digits.
    payout.amount = 2.5f;
    EXPECT_EQ(json::Write(payout), R"({"rqid":"","option":{"type":"paypal","id":4},"amount":2.5})");

    const auto providers = ReadOk<Online::RetrievePayoutProvidersResult>(
        R"({"arrayContainer":[{"id":1,"name":"P","options":[{"id":{"type":"t","id":2},"units":10,)"
        R"("payout":{"amount":1.5,"currency":"USD"},"exchange":{"rate":100,"currency":"Currency_Gems"}}]}]})");
    const auto& option = providers.arrayContainer.at(0).options.at(0);
    EXPECT_EQ(option.exchange->rate, 100);
    EXPECT_FLOAT_EQ(option.payout->amount, 1.5f);
}

TEST(OperatorRecordsTests, PendingRewardTimesParseOnEveryRead) {
    Online::PendingRewards::TimeRange range;
    range.start = "2025-03-01T00:00:00Z";
    range.end = "not a date";
    // This has to be an ASSERT: the next check dereferences the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(range.StartDt().has_value());
    EXPECT_EQ(*range.StartDt(), engine::DateTime(2025, 3, 1, engine::DateTimeKind::Utc));
    EXPECT_FALSE(range.EndDt().has_value());
    range.end = "2025-03-08T00:00:00Z";  // no cache: the new text counts at once
    ASSERT_TRUE(range.EndDt().has_value());
    EXPECT_EQ(range.EndDt()->Day(), 8);

    const auto entry = ReadOk<Online::PendingRewards::Entry>(
        R"({"type":"event","timeRange":{"start":"2025-03-01T00:00:00Z","end":"2025-03-02T00:00:00Z"},)"
        R"("value":{"amount":0.5,"currency":"USD"}})");
    ASSERT_NE(entry.timeRange, nullptr);
    EXPECT_EQ(entry.timeRange->EndDt()->Day(), 2);
}

// Only a successful parse is stored. Unreadable text gives MinValue on each read and leaves the
// next read free to try again; after one success, later changes to createdAt have no effect on
// this object.
TEST(OperatorRecordsTests, PayoutCreationTimeIsRetriedUntilItParsesAndThenKept) {
    Online::PayoutStatus status;
    status.createdAt = "garbage";
    EXPECT_EQ(status.CreatedAtDateTime(), engine::DateTime::MinValue());
    EXPECT_EQ(status.CreatedAtDateTime(), engine::DateTime::MinValue());
    status.createdAt = "2025-03-01T10:00:00Z";  // tried again on the next read
    const engine::DateTime parsed = status.CreatedAtDateTime();
    EXPECT_EQ(parsed, engine::DateTime(2025, 3, 1, 10, 0, 0, engine::DateTimeKind::Utc));
    status.createdAt = "2026-01-01T00:00:00Z";  // kept once parsed
    EXPECT_EQ(status.CreatedAtDateTime(), parsed);
}

// Sets the process-wide local offset to two hours, so a result left in local time would show 12:00
// where UTC needs 10:00. TearDown runs even after a failed assertion, so the offset does not leak
// into other tests.
class WalletLogTimeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::DateTime::SetLocalOffsetForTesting(engine::TimeSpan::FromHours(2)); }
    void TearDown() override { engine::DateTime::ResetLocalOffsetForTesting(); }
};

// The first entry's 12:00 at +02:00 must come out as 10:00 UTC. Unreadable text and an absent
// "created_at" both give MinValue, and neither makes the read of the log fail.
TEST_F(WalletLogTimeTest, EntryCreationTimeTravelsAndReadsInUtc) {
    const auto log = ReadOk<Online::WalletLog>(
        R"({"arrayContainer":[{"type":"a","created_at":"2025-03-01T12:00:00+02:00"},{"type":"b","created_at":"nope"},)"
        R"({"type":"c"}]})");
    ASSERT_EQ(log.arrayContainer.size(), 3u);
    const engine::DateTime first = log.arrayContainer[0].CreatedAt();
    EXPECT_EQ(first.Kind(), engine::DateTimeKind::Utc);
    EXPECT_EQ(first, engine::DateTime(2025, 3, 1, 10, 0, 0, engine::DateTimeKind::Utc));
    EXPECT_EQ(log.arrayContainer[1].CreatedAt(), engine::DateTime::MinValue());
    EXPECT_EQ(log.arrayContainer[2].CreatedAt(), engine::DateTime::MinValue());
    // The text is written back, so a copy of the log keeps the creation times.
    EXPECT_EQ(Written(log)["arrayContainer"][0]["created_at"], "2025-03-01T12:00:00+02:00");
}

}  // namespace
