/*
 * Stores messages as a JSON list beside a "seeded" flag, and works by reading the whole list,
 * changing the copy and writing it back. Reading for a player first seeds the inbox once; delivery
 * appends without seeding. Callers that change the list they got must hand it back to be stored.
 */
#include "standin/routes/Inbox.h"

#include <algorithm>
#include <utility>

#include "online/json/Json.h"
#include "standin/Rewards.h"

namespace standin::routes {
namespace {

using Online::Server::Models::Message;

constexpr std::size_t kMaxMessages = 100;

// A part without a message array reads as empty. Entries that don't parse are skipped, so the next
// write drops them for good.
std::vector<Message> Read(const nlohmann::json& part) {
    std::vector<Message> messages;
    if (!part.is_object() || !part.contains("messages") || !part["messages"].is_array()) return messages;
    for (const nlohmann::json& stored : part["messages"]) {
        if (std::optional<Message> message = json::Parse<Message>(stored.dump()))
            messages.push_back(*message);
    }
    return messages;
}

void Write(nlohmann::json& part, const std::vector<Message>& messages) {
    nlohmann::json list = nlohmann::json::array();
    for (const Message& message : messages) list.push_back(nlohmann::json::parse(json::Write(message)));
    part["messages"] = std::move(list);
}

// Appends at the back and drops the front entry when the list grows past the limit: with 100
// stored, the 101st pushes out the first.
void Add(nlohmann::json& part, Message message) {
    std::vector<Message> messages = Read(part);
    messages.push_back(std::move(message));
    if (messages.size() > kMaxMessages) messages.erase(messages.begin());
    Write(part, messages);
}

}  // namespace

std::vector<Message> Inbox::Messages(Turn& turn) {
    nlohmann::json& part = turn.player.Side("inbox");
    // The flag is separate from the list, so an inbox emptied by claims isn't seeded again, and
    // messages delivered before the first read are kept.
    if (!part.value("seeded", false)) {
        part["seeded"] = true;
        std::vector<Message> messages = Read(part);
        Message welcome = NewMessage(turn, turn.player.accountId(), "Free Kick Team");
        welcome.templateId = "INBOX_WELCOME";
        welcome.body = "Welcome to the pitch!";
        welcome.type = "Announcement";
        messages.push_back(welcome);
        Message gift = welcome;
        // The copy needs its own id because claims find and remove messages by id.
        gift.id = turn.NewId("msg-");
        gift.templateId = "INBOX_WELCOME_GIFT";
        gift.body = "A little something to start with.";
        gift.type = "GenericReward";
        for (const char* bundle : {"Bundle_Reward_Gems_Small", "Bundle_Reward_Gold_Small"})
            if (turn.rewards.Knows(bundle)) gift.attachments.push_back(bundle);
        messages.push_back(gift);
        Write(part, messages);
    }
    std::vector<Message> messages = Read(part);
    return messages;
}

Message Inbox::NewMessage(Turn& turn, std::string to, std::string from) {
    Message message;
    message.id = turn.NewId("msg-");
    message.createdAt = turn.nowSeconds;
    message.to = std::move(to);
    message.from = std::move(from);
    return message;
}

// Replaces the whole list but leaves the "seeded" flag alone.
void Inbox::Store(Turn& turn, const std::vector<Message>& messages) {
    Write(turn.player.Side("inbox"), messages);
}

void Inbox::Deliver(PlayerData& player, Message message) {
    Add(player.Side("inbox"), std::move(message));
}

void Inbox::Deliver(nlohmann::json& account, const Message& message) {
    nlohmann::json& part = account["play"]["inbox"];
    if (!part.is_object()) part = nlohmann::json::object();
    Add(part, message);
}

}  // namespace standin::routes
