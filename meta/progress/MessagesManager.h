#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/tasks/AsyncSemaphore.h"
#include "frame/spine/PersistentSingleton.h"
#include "frame/ui/rewards/BundleProvenience.h"
#include "online/models/InboxRecords.h"

// The inbox: the player's server messages, loaded every 300 seconds and whenever the inbox screen opens (one
// load at a time; messages already held are not added again), claimed through the server, and announced on
// the global events (the number held after every change, each claim). The splash loader waits for IsLoaded.
// Main thread only.
//
// A claim removes and announces its messages only once the server answered it: a failed claim keeps them,
// so analytics never counts a claim that did not happen. Messages whose claim is under way are left out of
// a new claim (a double tap).
class MessagesManager : public PersistentSingleton<MessagesManager> {
public:
    using Message = Online::Server::Models::Message;
    using MessageType = Online::Server::Models::MessageType;
    using ClaimMessagesResponse = Online::Server::Models::ClaimMessagesResponse;

    static constexpr const char* LogTag = "[Messages] ";
    // Seconds between loads.
    static constexpr float RefreshTimer = 300.0f;
    // The member names of the types the inbox shows, in its order.
    static const std::vector<std::string> VisibleMessageTypes;

    // Set once the session, the popup queue and the popup factory exist (before the first load ends).
    bool IsLoaded() const { return isLoaded_; }
    std::vector<Message> Messages;

    // One load; the inbox screen runs it (nested) and waits for it.
    engine::Routine LoadMessages();
    // Claims the listed messages held here (in the given order), without those whose claim is under way.
    void ClaimMessages(const std::vector<std::string>& messageIds);
    bool CheckMessageId(const std::string& messageId) const;
    void RemoveMessages(const std::vector<std::string>& messageIds);
    // The parsed types of the listed messages, in list order.
    std::vector<MessageType> GetMessageTypes(const std::vector<std::string>& messageIds) const;
    static BundleProvenience GetBundleProvenience(const std::vector<MessageType>& types);
    // The claimed attachments' currencies in one rewards popup; nothing when none came.
    void ShowMessagesRewards(const ClaimMessagesResponse& response, const std::vector<MessageType>& types);
    void NotifiyClaimGlobalCallback(const std::vector<std::string>& messageIds);
    // Queues the league reward popup for the main menu; its claim button claims the message.
    void EnqueueLeaderboardRewardPopup(const Message& m);
    void LeaderboardRewardPopupClaimCallback(const Message& message);

    // Ids whose claim is under way.
    const std::set<std::string>& ClaimsInFlight() const { return claimsInFlight_; }

protected:
    void OnAwake() override {}
    void Start() override;
    void ResetInstance() override;

private:
    engine::Routine Initialize();
    engine::Routine LoadMessagesLoop();
    engine::Routine ClaimMessagesAsync(std::vector<std::string> messageIds);

    bool isLoaded_ = false;
    engine::AsyncSemaphore refreshSemaphore{1, 1};
    std::set<std::string> claimsInFlight_;
};
