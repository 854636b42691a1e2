// Inbox routes (the store itself is Inbox's). Rules:
// - get-user-messages lists the messages delivered by now, newest first;
// - claim-user-messages opens every attachment (a bundle id) of each named message once and removes the
//   message; ids that name no message of the player are skipped, so a second claim of the same message
//   gives nothing;
// - send-message delivers a message to the player named by "to" (the sender when empty; InvalidPayload for an
//   unknown account), of a known message type ("Notice" when empty), with a body of at most 1000
//   characters and no control characters but line breaks. Players cannot attach rewards to their messages
//   (InvalidPayload).
#include <algorithm>

#include "online/models/InboxRecords.h"
#include "standin/Server.h"
#include "standin/routes/Inbox.h"
#include "standin/routes/RouteSupport.h"
#include "standin/routes/Routes.h"

namespace standin::routes {
namespace {

using namespace Online::Server::Models;

constexpr std::size_t kMaxBody = 1000;

// Other players' screens show these texts: no control characters but line breaks.
bool IsPlainText(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\n') || u == 0x7f;
    });
}

bool IsMessageType(const std::string& type) {
    for (const auto& [value, name] : json::EnumNames<MessageType>::names)
        if (name == type) return true;
    return false;
}

ApiReply GetMessages(Turn& turn) {
    GetMessagesResponse response;
    for (const Message& message : Inbox::Messages(turn)) {
        if (!message.deliverAt || *message.deliverAt <= turn.nowSeconds) response.messages.push_back(message);
    }
    std::stable_sort(response.messages.begin(), response.messages.end(),
                     [](const Message& a, const Message& b) { return a.createdAt > b.createdAt; });
    return Reply(response);
}

ApiReply ClaimMessages(Turn& turn, ClaimMessagesRequest& body) {
    std::vector<Message> messages = Inbox::Messages(turn);
    ClaimMessagesResponse response;
    for (const std::string& id : body.messageIds) {
        auto message = std::find_if(messages.begin(), messages.end(), [&](const Message& m) {
            return m.id == id && (!m.deliverAt || *m.deliverAt <= turn.nowSeconds);
        });
        if (message == messages.end()) continue;
        ClaimMessageResponse claimed;
        claimed.attachementRewards = std::make_shared<CurrencyRewards>();
        for (const std::string& bundle : message->attachments) {
            if (auto items = turn.rewards.Grant(turn.player.game(), bundle))
                Rewards::Append(*claimed.attachementRewards, *items);
        }
        response.claimResponses[id] = claimed;
        messages.erase(message);
    }
    Inbox::Store(turn, messages);
    response.userProfile = ProfileCopy(turn.player);
    return Reply(response);
}

ApiReply SendMessage(Turn& turn, SendMessageRequest& body) {
    if (!body.attachments.empty())
        return Refuse(CustomResultCode::InvalidPayload, "Messages from players carry no attachments");
    if (body.body.size() > kMaxBody || body.label.size() > 100 || body.tags.size() > 10)
        return Refuse(CustomResultCode::InvalidPayload, "The message is too long");
    const bool plain = IsPlainText(body.body) && IsPlainText(body.label) && IsPlainText(body.replyTo) &&
                       std::all_of(body.tags.begin(), body.tags.end(), IsPlainText);
    if (!plain) return Refuse(CustomResultCode::InvalidPayload, "The message holds control characters");
    const std::string type = body.type.empty() ? "Notice" : body.type;
    if (!IsMessageType(type)) return Refuse(CustomResultCode::InvalidPayload, "Not a message type");
    const std::string to = body.to.empty() ? turn.player.accountId() : body.to;
    nlohmann::json* recipient =
        to == turn.player.accountId() ? nullptr : PlayerData::FindAccount(turn.root, to);
    if (to != turn.player.accountId() && !recipient)
        return Refuse(CustomResultCode::InvalidPayload, "No player has that id");
    Message message = Inbox::NewMessage(turn, to, turn.player.accountId());
    message.tags = body.tags;
    message.body = body.body;
    message.replyTo = body.replyTo;
    message.deliverAt = body.deliverAt;
    message.label = body.label;
    message.type = type;
    if (recipient) {
        Inbox::Deliver(*recipient, message);
    } else {
        Inbox::Deliver(turn.player, message);
    }
    SendMessageResponse response;
    response.message = std::make_shared<Message>(message);
    return Reply(response);
}

}  // namespace

void RegisterInbox(Server& server) {
    server.Handle("POST", "/server/get-user-messages", [&server](const ApiRequest& request) {
        return WithPlayer<GetMessagesRequest>(
            server, request, [](Turn& turn, GetMessagesRequest&) { return GetMessages(turn); });
    });
    server.Handle("POST", "/server/claim-user-messages", [&server](const ApiRequest& request) {
        return WithPlayer<ClaimMessagesRequest>(server, request, ClaimMessages);
    });
    server.Handle("POST", "/server/send-message", [&server](const ApiRequest& request) {
        return WithPlayer<SendMessageRequest>(server, request, SendMessage);
    });
}

}  // namespace standin::routes
