/*
 * Binds the inbox structs to the short JSON keys they travel under. Each JsonSchema builds its
 * table in a function-local static, so the work happens on the first call, concurrent first
 * callers wait for that one build, and later calls return the same object. Request bodies take in
 * the common request fields through Base and response bodies the common result fields, while
 * Message has no base and travels inside responses. A key has meaning only within its own struct:
 * "r" is the reply target in Message but the rewards in ClaimMessageResponse.
 */
#include "online/models/InboxRecords.h"

#include "online/json/JsonSchema.h"
#include "online/models/ProfileRecords.h"
#include "online/models/RequestRecords.h"

namespace Online::Server::Models {

const json::Schema& Message::JsonSchema() {
    // These literals repeat the FieldName constants of the header, so a key has to change in both
    // places or code using a constant will look for a name the schema no longer has. The type is
    // bound as plain text, so no enum conversion here turns away a kind that MessageType does not
    // list. deliverAt is optional, which keeps "no delivery time" apart from a time of 0.
    static const json::Schema schema = json::SchemaBuilder<Message>()
                                           .Field("id", &Message::id)
                                           .Field("ca", &Message::createdAt)
                                           .Field("to", &Message::to)
                                           .Field("tg", &Message::tags)
                                           .Field("fr", &Message::from)
                                           .Field("b", &Message::body)
                                           .Field("tid", &Message::templateId)
                                           .Field("tp", &Message::templateParams)
                                           .Field("r", &Message::replyTo)
                                           .Field("a", &Message::attachments)
                                           .Field("da", &Message::deliverAt)
                                           .Field("l", &Message::label)
                                           .Field("t", &Message::type)
                                           .Build();
    return schema;
}

const json::Schema& GetMessagesRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<GetMessagesRequest>().Base<OnlineRequestCommon>().Build();
    return schema;
}

const json::Schema& GetMessagesResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GetMessagesResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("ms", &GetMessagesResponse::messages)
                                           .Build();
    return schema;
}

const json::Schema& ClaimMessagesRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ClaimMessagesRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("mids", &ClaimMessagesRequest::messageIds)
                                           .Build();
    return schema;
}

const json::Schema& ClaimMessageResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ClaimMessageResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("r", &ClaimMessageResponse::attachementRewards)
                                           .Build();
    return schema;
}

const json::Schema& ClaimMessagesResponse::JsonSchema() {
    // Results are keyed by message id, and each value brings its own common result part, so the
    // outcome of one message is held apart from that of the whole call.
    static const json::Schema schema = json::SchemaBuilder<ClaimMessagesResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("cr", &ClaimMessagesResponse::claimResponses)
                                           .Field("up", &ClaimMessagesResponse::userProfile)
                                           .Build();
    return schema;
}

const json::Schema& SendMessageRequest::JsonSchema() {
    // Four members use other keys than in Message: tags "tags" for "tg", replyTo "rt" for "r",
    // attachments "att" for "a" and deliverAt "d" for "da". The FieldName constants of Message
    // therefore do not fit this body.
    static const json::Schema schema = json::SchemaBuilder<SendMessageRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("to", &SendMessageRequest::to)
                                           .Field("tags", &SendMessageRequest::tags)
                                           .Field("b", &SendMessageRequest::body)
                                           .Field("rt", &SendMessageRequest::replyTo)
                                           .Field("att", &SendMessageRequest::attachments)
                                           .Field("d", &SendMessageRequest::deliverAt)
                                           .Field("l", &SendMessageRequest::label)
                                           .Field("t", &SendMessageRequest::type)
                                           .Build();
    return schema;
}

const json::Schema& SendMessageResponse::JsonSchema() {
    // The nested object follows Message's schema, so tags sent as "tags" come back under "tg".
    static const json::Schema schema = json::SchemaBuilder<SendMessageResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("m", &SendMessageResponse::message)
                                           .Build();
    return schema;
}

}  // namespace Online::Server::Models
