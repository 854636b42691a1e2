#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "online/json/Json.h"
#include "online/json/JsonEnum.h"
#include "online/models/WireBases.h"

// The player's inbox: messages, their kinds, and the bodies of the inbox endpoints.

namespace Online::Server::Models {

struct UserProfile;
struct CurrencyRewards;

// A message carries its kind as the member's name.
enum class MessageType : std::int32_t {
    EndOfRound = 0,
    EndOfTournament = 1,
    GenericReward = 2,
    LeaderboardReward = 3,
    SeasonReward = 4,
    TournamentRoundReward = 5,
    TournamentReward = 6,
    Announcement = 7,
    Notice = 8,
    PendingEventRewards = 9,
    DivisionRewards = 10,
};

}  // namespace Online::Server::Models

template <>
struct json::EnumNames<Online::Server::Models::MessageType> {
    using E = Online::Server::Models::MessageType;
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<E, std::string_view>, 11> names{{
        {E::EndOfRound, "EndOfRound"},
        {E::EndOfTournament, "EndOfTournament"},
        {E::GenericReward, "GenericReward"},
        {E::LeaderboardReward, "LeaderboardReward"},
        {E::SeasonReward, "SeasonReward"},
        {E::TournamentRoundReward, "TournamentRoundReward"},
        {E::TournamentReward, "TournamentReward"},
        {E::Announcement, "Announcement"},
        {E::Notice, "Notice"},
        {E::PendingEventRewards, "PendingEventRewards"},
        {E::DivisionRewards, "DivisionRewards"},
    }};
};

namespace Online::Server::Models {

// One inbox message.
struct Message {
    static constexpr std::string_view CreatedAtFieldName = "ca";
    static constexpr std::string_view ToFieldName = "to";
    static constexpr std::string_view TagsFieldName = "tg";
    static constexpr std::string_view FromFieldName = "fr";
    static constexpr std::string_view BodyFieldName = "b";
    static constexpr std::string_view TemplateIdFieldName = "tid";
    static constexpr std::string_view TemplateParamsFieldName = "tp";
    static constexpr std::string_view ReplyToFieldName = "r";
    static constexpr std::string_view AttachmentsFieldName = "a";
    static constexpr std::string_view DeliverAtFieldName = "da";
    static constexpr std::string_view LabelFieldName = "l";
    static constexpr std::string_view TypeFieldName = "t";

    std::string id;                           // "id"
    std::int64_t createdAt = 0;               // "ca"; the inbox lists newest first
    std::string to;                           // "to"
    std::vector<std::string> tags;            // "tg"; a division reward: division, then place
    std::string from;                         // "fr"
    std::string body;                         // "b", used when templateId is empty
    std::string templateId;                   // "tid", a localisation id
    std::vector<std::string> templateParams;  // "tp"
    std::string replyTo;                      // "r"
    std::vector<std::string> attachments;     // "a"; none or empty: nothing to claim
    std::optional<std::int64_t> deliverAt;    // "da"
    std::string label;                        // "l"
    std::string type;                         // "t", a MessageType name

    static const json::Schema& JsonSchema();
};

struct GetMessagesRequest : OnlineRequestCommon {
    static const json::Schema& JsonSchema();
};

struct GetMessagesResponse : OnlineResultCommon {
    std::vector<Message> messages;  // "ms"

    static const json::Schema& JsonSchema();
};

struct ClaimMessagesRequest : OnlineRequestCommon {
    std::vector<std::string> messageIds;  // "mids"

    static const json::Schema& JsonSchema();
};

// What one claimed message gave.
struct ClaimMessageResponse : OnlineResultCommon {
    std::shared_ptr<CurrencyRewards> attachementRewards;  // "r"

    static const json::Schema& JsonSchema();
};

struct ClaimMessagesResponse : OnlineResultCommon {
    engine::OrderedMap<std::string, ClaimMessageResponse> claimResponses;  // "cr", by message id
    std::shared_ptr<UserProfile> userProfile;                              // "up"

    static const json::Schema& JsonSchema();
};

// A message written by the client; its keys differ from those of Message.
struct SendMessageRequest : OnlineRequestCommon {
    std::string to;                         // "to"
    std::vector<std::string> tags;          // "tags"
    std::string body;                       // "b"
    std::string replyTo;                    // "rt"
    std::vector<std::string> attachments;   // "att"
    std::optional<std::int64_t> deliverAt;  // "d"
    std::string label;                      // "l"
    std::string type;                       // "t"

    static const json::Schema& JsonSchema();
};

struct SendMessageResponse : OnlineResultCommon {
    std::shared_ptr<Message> message;  // "m"

    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models
