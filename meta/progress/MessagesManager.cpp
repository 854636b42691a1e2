/*
 * Keeps the local list of server messages and turns a claim into a request, global events and a
 * rewards popup. Start launches a routine that waits for what the inbox depends on and then loads
 * in an endless loop. Loads pass one at a time through refreshSemaphore and only add to Messages.
 * ClaimMessages filters the requested ids and hands the rest to ClaimMessagesAsync, which marks
 * them in claimsInFlight_ while the request runs. After a usable reply it reads the types,
 * announces, removes and shows the rewards, in that order.
 */
#include "meta/progress/MessagesManager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tasks/Cancellation.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/LeagueRewardPopupUIPanelOptions.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/PopupQueueManager.h"
#include "frame/ui/UIPanel.h"
#include "frame/ui/rewards/IRewardsReveal.h"
#include "online/AsyncResponseHandler.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/json/JsonSchema.h"

namespace {

using Online::Server::Models::ClaimMessagesRequest;
using Online::Server::Models::ClaimMessagesResponse;
using Online::Server::Models::GetMessagesRequest;
using Online::Server::Models::GetMessagesResponse;

bool Listed(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Reads the reply through the session's default error handler. Null also covers a session that has
// gone; both callers then leave Messages as it was.
template <class T>
std::shared_ptr<T> Payload(const engine::Task<AsyncResponse<T>>& sent) {
    IOnlineSession* online = IOnlineSession::Instance();
    return online ? online->DefaultErrorHandler().GetPayloadWithErrorHandling(sent) : nullptr;
}

// A slot of the load gate, asked for at once and given back however the routine holding it ends (a screen
// closed during its load included).
class GateTicket {
public:
    explicit GateTicket(engine::AsyncSemaphore& gate) : gate_(gate), waiting_(gate.WaitAsync(cts_.Token())) {}
    ~GateTicket() {
        // Only a wait that succeeded holds a slot. Releasing after any other outcome would hand
        // back a slot never taken, so an unfinished wait is cancelled instead and cannot take the
        // slot for a holder that is gone.
        if (waiting_.IsCompletedSuccessfully())
            gate_.Release();
        else
            cts_.Cancel();
    }
    // A copy would give the same slot back twice.
    GateTicket(const GateTicket&) = delete;
    GateTicket& operator=(const GateTicket&) = delete;

    const engine::Task<>& Waiting() const { return waiting_; }

private:
    engine::AsyncSemaphore& gate_;
    // Must stay declared before waiting_: members are initialised in declaration order, and the
    // wait is started with this source's token.
    engine::CancellationTokenSource cts_;
    engine::Task<> waiting_;
};

}  // namespace

const std::vector<std::string> MessagesManager::VisibleMessageTypes = {
    "GenericReward",    "LeaderboardReward",     "SeasonReward",
    "TournamentReward", "TournamentRoundReward", "Announcement",
    "Notice",           "PendingEventRewards",   "DivisionRewards"};

void MessagesManager::Start() {
    StartRoutine(Initialize());
}

engine::Routine MessagesManager::Initialize() {
    // The session is looked up again at each test, because it may not exist yet when the wait
    // begins.
    const engine::WaitUntil profileKnown{[] {
        const IOnlineSession* online = IOnlineSession::Instance();
        return online != nullptr && online->UserProfile() != nullptr;
    }};
    co_await profileKnown;
    const engine::WaitUntil queueExists{[] { return PopupQueueManager::exists(); }};
    co_await queueExists;
    const engine::WaitUntil factoryExists{[] { return PopupFactory::exists(); }};
    co_await factoryExists;
    // Set before the loop is awaited, since the loop never returns and a line after it would not
    // run.
    isLoaded_ = true;
    co_await LoadMessagesLoop();
}

// Leaves claimsInFlight_ alone: each claim routine takes out its own marks when it ends.
void MessagesManager::ResetInstance() {
    Messages.clear();
    GlobalCallbacks::OnMessagesUpdated.NotifyAction(0);
    isLoaded_ = false;
}

// The pause starts when a load has ended, so loads begin 300 seconds plus the load's own duration
// apart.
engine::Routine MessagesManager::LoadMessagesLoop() {
    for (;;) {
        co_await LoadMessages();
        co_await engine::WaitSeconds{RefreshTimer};
    }
}

engine::Routine MessagesManager::LoadMessages() {
    // The routine can resume after the manager is destroyed, so this reference is tested after a
    // wait before members are used.
    const engine::Ref<MessagesManager> self(this);
    const GateTicket ticket(refreshSemaphore);
    co_await ticket.Waiting();
    const IOnlineSession* online = IOnlineSession::Instance();
    const std::shared_ptr<AzureSdk> sdk = online ? online->SDK() : nullptr;
    // The wait for the gate can also end without a slot, and loading then would break the
    // one-at-a-time rule.
    if (!self || !sdk || !ticket.Waiting().IsCompletedSuccessfully()) co_return;
    engine::Task<AsyncResponse<GetMessagesResponse>> loading =
        sdk->GetUserMessagesAsync(std::make_shared<GetMessagesRequest>());
    co_await loading;
    if (!self) co_return;
    const std::shared_ptr<GetMessagesResponse> payload = Payload(loading);
    if (!payload) co_return;
    // Testing against Messages while it grows also drops an id repeated within the reply. With A
    // and B held, a reply of B, C, C leaves A, B, C and announces 3.
    for (const Message& message : payload->messages)
        if (!CheckMessageId(message.id)) Messages.push_back(message);
    GlobalCallbacks::OnMessagesUpdated.NotifyAction(static_cast<std::int64_t>(Messages.size()));
}

bool MessagesManager::CheckMessageId(const std::string& messageId) const {
    return std::any_of(Messages.begin(), Messages.end(),
                       [&](const Message& message) { return message.id == messageId; });
}

// Keeps ids that are held, not under way and not yet picked. With A and B held and B being
// claimed, a request for A, A, B, X claims only A; a request for B alone stops at the early
// return.
void MessagesManager::ClaimMessages(const std::vector<std::string>& messageIds) {
    std::vector<std::string> claimable;
    bool leftOut = false;
    for (const std::string& id : messageIds) {
        if (claimsInFlight_.contains(id)) {
            leftOut = true;
            continue;
        }
        if (CheckMessageId(id) && !Listed(claimable, id)) claimable.push_back(id);
    }
    // Everything asked for is being claimed already: a second tap sends nothing.
    if (leftOut && claimable.empty()) return;
    StartRoutine(ClaimMessagesAsync(std::move(claimable)));
}

engine::Routine MessagesManager::ClaimMessagesAsync(std::vector<std::string> messageIds) {
    const engine::Ref<MessagesManager> self(this);
    const IOnlineSession* online = IOnlineSession::Instance();
    const std::shared_ptr<AzureSdk> sdk = online ? online->SDK() : nullptr;
    if (!sdk) co_return;
    // The marks go with this routine, however it ends.
    struct InFlight {
        std::set<std::string>& claims;
        std::vector<std::string> ids;
        ~InFlight() {
            for (const std::string& id : ids) claims.erase(id);
        }
    } const inFlight{claimsInFlight_, messageIds};
    // Marked only once the guard above exists, so that an exit at any later point also clears the
    // marks.
    for (const std::string& id : messageIds) claimsInFlight_.insert(id);

    auto request = std::make_shared<ClaimMessagesRequest>();
    request->messageIds = messageIds;
    std::shared_ptr<ClaimMessagesResponse> payload;
    {
        // The inner block ends the spinner before the events are raised and the rewards popup is
        // shown.
        const ServerCallSpinner spinner(true);
        engine::Task<AsyncResponse<ClaimMessagesResponse>> claiming = sdk->ClaimUserMessagesAsync(request);
        co_await claiming;
        if (!self) co_return;
        payload = Payload(claiming);
    }
    if (!payload) {
        engine::Log::Warning(std::string(LogTag) + "the claim failed; the messages stay");
        co_return;
    }
    // The types and the announcement both look the ids up in Messages, so they have to come before
    // the removal; afterwards they would find nothing.
    const std::vector<MessageType> types = GetMessageTypes(messageIds);
    NotifiyClaimGlobalCallback(messageIds);
    RemoveMessages(messageIds);
    ShowMessagesRewards(*payload, types);
}

void MessagesManager::RemoveMessages(const std::vector<std::string>& messageIds) {
    std::erase_if(Messages, [&](const Message& message) { return Listed(messageIds, message.id); });
    GlobalCallbacks::OnMessagesUpdated.NotifyAction(static_cast<std::int64_t>(Messages.size()));
}

// Results follow the order of Messages, not of messageIds. A type name that matches no enum member
// adds nothing, so the result can be shorter than the id list and must not be paired with it by
// index.
std::vector<MessagesManager::MessageType> MessagesManager::GetMessageTypes(
    const std::vector<std::string>& messageIds) const {
    std::vector<MessageType> types;
    for (const Message& message : Messages) {
        if (!Listed(messageIds, message.id)) continue;
        for (const auto& [member, name] : json::EnumNames<MessageType>::names)
            if (name == message.type) types.push_back(member);
    }
    return types;
}

// The first type decides for the whole claim: LeaderboardReward followed by TournamentReward gives
// LeagueReward. No types at all falls back to Message.
BundleProvenience MessagesManager::GetBundleProvenience(const std::vector<MessageType>& types) {
    if (types.empty()) return BundleProvenience::Message;
    switch (types.front()) {
        case MessageType::TournamentReward:
            return BundleProvenience::TournamentReward;
        case MessageType::TournamentRoundReward:
            return BundleProvenience::TournamentRoundReward;
        case MessageType::LeaderboardReward:
            return BundleProvenience::LeagueReward;
        default:
            return BundleProvenience::Message;
    }
}

void MessagesManager::ShowMessagesRewards(const ClaimMessagesResponse& response,
                                          const std::vector<MessageType>& types) {
    if (response.claimResponses.empty()) return;
    auto gathered = std::make_shared<Online::Server::Models::CurrencyRewards>();
    // Entries are appended, not summed: two messages that each grant the same currency give two
    // entries in the popup.
    for (const auto& [id, claimed] : response.claimResponses) {
        if (!claimed.attachementRewards) continue;
        for (const auto& item : claimed.attachementRewards->currencyRewards)
            gathered->currencyRewards.push_back(item);
    }
    if (gathered->currencyRewards.empty()) return;
    auto options = std::make_shared<BagRewardsPopupOptions>();
    options->multipleRewards = std::move(gathered);
    options->provenience = GetBundleProvenience(types);
    IRewardsReveal::ShowRewards(std::move(options));
}

// Handlers get a pointer into Messages that is good only during the call, as the claim removes
// these messages right after. A handler must not add or remove messages either, since that would
// invalidate this loop.
void MessagesManager::NotifiyClaimGlobalCallback(const std::vector<std::string>& messageIds) {
    for (Message& message : Messages)
        if (Listed(messageIds, message.id)) GlobalCallbacks::OnMessageClaimed.NotifyAction(&message);
}

void MessagesManager::EnqueueLeaderboardRewardPopup(const Message& m) {
    PopupQueueManager* queue = PopupQueueManager::instance();
    if (!queue) return;
    auto options = std::make_shared<LeagueRewardPopupUIPanelOptions>();
    options->message = m;
    // The popup may be answered long after it was queued, so the callback holds a reference it can
    // test and does nothing once the manager is gone.
    const engine::Ref<MessagesManager> self(this);
    options->claimCallback = [self](const Message& message) {
        if (MessagesManager* manager = self.Get()) manager->LeaderboardRewardPopupClaimCallback(message);
    };
    queue->EnqueuePopup(PopupQueueManager::Placement::MainMenu, UIPanel::LeagueRewardPopup,
                        std::move(options));
}

// Goes through ClaimMessages, so a message already being claimed is not sent a second time.
void MessagesManager::LeaderboardRewardPopupClaimCallback(const Message& message) {
    ClaimMessages({message.id});
}
