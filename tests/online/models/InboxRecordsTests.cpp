// Inbox records: the message keys, which differ between reading and sending, and the claim bodies.

#include <string>

#include "online/json/JsonSchema.h"
#include "online/models/InboxRecords.h"
#include "online/models/ProfileRecords.h"
#include "online/models/RequestRecords.h"
#include "support/JsonRecords.h"

namespace {

using namespace Online::Server::Models;
using test_support::ReadOk;
using test_support::Written;

// The tags are digits in quotes and must stay strings. The message id and the id it replies to
// differ, so "id" and "r" cannot be confused.
TEST(InboxRecordsTests, MessageReadsEveryKey) {
    const auto message = ReadOk<Message>(
        R"({"id":"msg-1","ca":1740600000,"to":"p-1","tg":["2","7"],"fr":"server","b":"Hello","tid":"STRING_X",)"
        R"("tp":["a","b"],"r":"msg-0","a":["reward-1"],"da":1740600100,"l":"label","t":"DivisionRewards"})");
    EXPECT_EQ(message.id, "msg-1");
    EXPECT_EQ(message.createdAt, 1740600000);
    EXPECT_EQ(message.tags, (std::vector<std::string>{"2", "7"}));
    EXPECT_EQ(message.from, "server");
    EXPECT_EQ(message.templateId, "STRING_X");
    EXPECT_EQ(message.templateParams.size(), 2u);
    EXPECT_EQ(message.replyTo, "msg-0");
    EXPECT_EQ(message.attachments, (std::vector<std::string>{"reward-1"}));
    // The delivery time is optional, so the expected number is wrapped to compare the presence as
    // well as the value. The creation time is a plain number.
    EXPECT_EQ(message.deliverAt, std::optional<std::int64_t>(1740600100));
    // The type is kept as text in the message and is not converted to the enumeration tested
    // below.
    EXPECT_EQ(message.type, "DivisionRewards");
    // These constants repeat the wire keys for code that addresses a field by name, so they must
    // change together with the keys.
    EXPECT_EQ(Message::TypeFieldName, "t");
    EXPECT_EQ(Message::ReplyToFieldName, "r");
}

// Empty, null and absent lists all end as an empty vector, so a reader cannot tell them apart and
// needs no null check.
TEST(InboxRecordsTests, AnEmptyAttachmentListReadsLikeAnAbsentOne) {
    EXPECT_TRUE(ReadOk<Message>(R"({"id":"m","a":[]})").attachments.empty());
    EXPECT_TRUE(ReadOk<Message>(R"({"id":"m","a":null})").attachments.empty());
    EXPECT_TRUE(ReadOk<Message>(R"({"id":"m"})").attachments.empty());
    EXPECT_TRUE(ReadOk<Message>(R"({"id":"m"})").templateParams.empty());
}

// Sending spells four fields differently from reading: "tags" for "tg", "rt" for "r", "att" for
// "a" and "d" for "da".
TEST(InboxRecordsTests, SendRequestUsesItsOwnKeys) {
    SendMessageRequest request;
    request.to = "p-2";
    request.tags = {"t1"};
    request.body = "Hi";
    request.replyTo = "msg-1";
    request.attachments = {"reward-3"};
    request.deliverAt = 5;
    request.label = "l";
    request.type = "Notice";
    // The full text also fixes the key order and shows that an unset request id is written as an
    // empty string and not left out.
    EXPECT_EQ(
        json::Write(request),
        R"({"rqid":"","to":"p-2","tags":["t1"],"b":"Hi","rt":"msg-1","att":["reward-3"],"d":5,"l":"l","t":"Notice"})");

    // Read as a message, the send keys mean nothing; the message's own keys do.
    const auto asMessage = ReadOk<Message>(R"({"tags":["x"],"rt":"m-0","tg":["y"],"r":"m-9"})");
    // Both spellings are in the document with different values, so "y" proves that "tg" was used
    // and that "tags" was ignored without an error.
    EXPECT_EQ(asMessage.tags, (std::vector<std::string>{"y"}));
    EXPECT_EQ(asMessage.replyTo, "m-9");
}

TEST(InboxRecordsTests, MessageTypesHaveTheirNamesAndValues) {
    using Names = json::EnumNames<MessageType>;
    // Stops on a wrong size, because entries 9 and 10 are read by index below.
    ASSERT_EQ(Names::names.size(), 11u);
    for (std::size_t i = 0; i < Names::names.size(); ++i) {
        // Each value must equal its position, 0 to 10 without gaps. A new type therefore belongs
        // at the end; one inserted in the middle would shift the numbers after it.
        EXPECT_EQ(static_cast<std::size_t>(Names::names[i].first), i);
    }
    EXPECT_EQ(Names::names[9].second, "PendingEventRewards");
    EXPECT_EQ(Names::names[10].second, "DivisionRewards");
}

TEST(InboxRecordsTests, ClaimBodiesCarryIdsRewardsAndTheProfile) {
    ClaimMessagesRequest request;
    request.requestId = "s-2";
    request.messageIds = {"msg-1", "msg-2"};
    EXPECT_EQ(json::Write(request), R"({"rqid":"s-2","mids":["msg-1","msg-2"]})");
    EXPECT_EQ(json::Write(GetMessagesRequest{}), R"({"rqid":""})");

    const auto reply = ReadOk<ClaimMessagesResponse>(
        R"({"cr":{"msg-2":{"r":{"cr":[{"bid":"Bundle_Reward_Gold_Small","cv":[{"id":"Currency_Gold","v":100}]}]}},)"
        R"("msg-1":{"r":null}},"up":{"aid":"p-1"}})");
    ASSERT_EQ(reply.claimResponses.size(), 2u);
    // The replies keep the document's order: "msg-2" comes first although it would sort after
    // "msg-1".
    EXPECT_EQ(reply.claimResponses.begin()->first, "msg-2");
    // The key "cr" has two meanings here: at the top it is the table of claim replies, and inside
    // a reply's "r" it is the list of currency rewards.
    const auto& rewards = reply.claimResponses.at("msg-2").attachementRewards;
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(rewards->currencyRewards.at(0).currencyValues.at(0).value, 100);
    // A message without rewards keeps its entry but has a null pointer, so callers must check it
    // before reading rewards.
    EXPECT_EQ(reply.claimResponses.at("msg-1").attachementRewards, nullptr);
    ASSERT_NE(reply.userProfile, nullptr);

    const auto messages = ReadOk<GetMessagesResponse>(R"({"ms":[{"id":"a"},{"id":"b"}]})");
    EXPECT_EQ(messages.messages.size(), 2u);
    // The reply is a temporary that lives until the end of this statement, long enough for its
    // message to be compared.
    EXPECT_EQ(ReadOk<SendMessageResponse>(R"({"m":{"id":"new"}})").message->id, "new");
}

}  // namespace
