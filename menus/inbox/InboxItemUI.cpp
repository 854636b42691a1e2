/*
 * Turns one inbox message into a card. LoadData stores the message and fills the labels from the
 * static text functions, which choose wording by template id first and then by message type; the
 * reward icon comes from the bundle named by the first attachment. The stored message then serves
 * the claim button and the open notification. The expanded flag drives the card's height and its
 * two icons, and is applied on enable and on each toggle.
 */
#include "menus/inbox/InboxItemUI.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "engine/text/CompositeFormat.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "menus/home/TextPlaceholders.h"
#include "meta/progress/MessagesManager.h"
#include "online/IOnlineSession.h"
#include "online/models/BagRecords.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/LeaderboardRecords.h"

namespace {

using engine::RichText;

std::string Text(const std::string& id) {
    return LocalizationManager::Text(id);
}

// A tag as an integer; the fallback when it is absent or not a whole number.
std::int32_t TagAt(const std::vector<std::string>& tags, std::size_t index, std::int32_t fallback) {
    if (index >= tags.size()) return fallback;
    std::int32_t value = 0;
    const std::string& tag = tags[index];
    // The end check rejects partly numeric tags: "12x" parses as 12 but stops before the x, so the
    // fallback is returned. A number too large for 32 bits sets the error and falls back too.
    const auto [end, error] = std::from_chars(tag.data(), tag.data() + tag.size(), value);
    return error == std::errc() && end == tag.data() + tag.size() ? value : fallback;
}

// Looks the division up by the map's key. Without a session, a configuration or a matching entry
// the name is empty, and the reward text is still shown with nothing in the name's place.
std::string DivisionName(std::int32_t divisionId) {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto config = online ? online->GameConfig() : nullptr;
    if (!config || !config->leaderboardConfig) return {};
    const auto& models = config->leaderboardConfig->divisionLeaderboardModels;
    const auto it = models.find(divisionId);
    return it != models.end() ? Text(it->second.name) : std::string();
}

std::string DivisionBody(const Online::Server::Models::Message& m) {
    // A division reward's tags are the division, then the place; tags that are not numbers give 0 and 1.
    const std::int32_t divisionId = TagAt(m.tags, 0, 0);
    const std::int32_t rank = TagAt(m.tags, 1, 1);
    // Tags "3" and "2" pick the text for place 2, then fill {0} with 2 and {1} with the name of
    // division 3. Any rank other than 1 to 3 takes the general text.
    const char* id = rank == 1   ? "STRING_LDB_DIVISION_REWARDS_1"
                     : rank == 2 ? "STRING_LDB_DIVISION_REWARDS_2"
                     : rank == 3 ? "STRING_LDB_DIVISION_REWARDS_3"
                                 : "STRING_LDB_DIVISION_REWARDS_N";
    return FillPlaceholders(Text(id), {std::to_string(rank), DivisionName(divisionId)});
}

}  // namespace

std::string InboxItemUI::TitleFor(const Message& m) {
    if (m.type == "LeaderboardReward") return "Leaderboard Reward";
    if (m.type == "SeasonReward") return "Season Reward";
    if (m.type == "TournamentReward") return Text("REWARD_TOURNAMENT");
    if (m.type == "TournamentRoundReward") return "Round Reward";
    if (m.type == "PendingEventRewards") return Text(m.body);
    if (m.type == "DivisionRewards") return Text("STRING_LDB_REWARD_MESSAGE_TITLE");
    // A type not listed above is shown as its own title, escaped because it comes from the
    // message.
    return RichText::Escape(m.type);
}

std::string InboxItemUI::BodyFor(const Message& m) {
    // A template id wins over the type: a DivisionRewards message that carries one never has its
    // tags read here.
    if (!m.templateId.empty()) {
        const std::string text = Text(m.templateId);
        if (m.templateParams.empty()) return text;
        std::vector<std::string> values;
        // Only the parameters are escaped, so markup in the localised template itself keeps
        // working.
        for (const std::string& param : m.templateParams) values.push_back(RichText::Escape(param));
        return FillPlaceholders(text, values);
    }
    if (m.type == "PendingEventRewards")
        return FillPlaceholders(Text("STRING_END_OF_EVENT_INBOX_MESSAGE"), {TitleFor(m)});
    if (m.type == "DivisionRewards") return DivisionBody(m);
    return RichText::Escape(m.body);
}

std::string InboxItemUI::ReceptionText(std::int64_t createdAt, engine::DateTime localNow) {
    engine::DateTime local;
    try {
        local = TimerUtility::ConvertToDateTime(createdAt).ToLocalTime().Date();
    } catch (const std::out_of_range&) {
        return "invalid timestamp";
    }
    // Both times are cut to their date, so calendar days are compared, not hours: a message from
    // 23:50 read at 00:10 is "YESTERDAY" after twenty minutes.
    const engine::DateTime today = localNow.Date();
    if (local == today) return "TODAY";
    if (local + engine::TimeSpan::FromDays(1) == today) return "YESTERDAY";
    // Month and day are not padded, as in 2024-3-7. A date after today also ends up here.
    return std::to_string(local.Year()) + "-" + std::to_string(local.Month()) + "-" +
           std::to_string(local.Day());
}

void InboxItemUI::OnEnable() {
    SetState(expanded);
}

void InboxItemUI::LoadData(const Message& m) {
    // The card needs its own copy: the panel passes an element of a list that is gone once its
    // LoadList returns, while claiming and toggling read the message later.
    myMessage = m;
    if (engine::Label* label = title.Get()) label->SetText(TitleFor(m));
    if (engine::Label* label = received.Get())
        label->SetText(ReceptionText(m.createdAt, engine::DateTime::Now()));
    if (engine::Label* label = expiration.Get()) label->SetText("never");
    if (engine::Label* label = message.Get()) label->SetText(BodyFor(m));
    engine::Image* icon = rewardIcon.Get();
    if (!icon) return;
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto bundles = online ? online->BundlesConfig() : nullptr;
    const Online::Server::Models::BundleModel* bundle = nullptr;
    // Only the first attachment is looked up. The pointer leads into the bundles' dictionary, so
    // it must not be kept beyond this call.
    if (bundles && !m.attachments.empty()) {
        const auto it = bundles->bundleModelsDict.find(m.attachments.front());
        if (it != bundles->bundleModelsDict.end()) bundle = &it->second;
    }
    const UIPrefabsReferenceManager* refs = UIPrefabsReferenceManager::instance();
    // The icon is hidden when there is no attachment or its bundle is unknown, which also covers
    // plain messages.
    icon->gameObject()->SetActive(bundle != nullptr);
    if (bundle && refs) icon->SetSprite(refs->GetBagUIIcon(bundle->details ? bundle->details->icon : ""));
}

void InboxItemUI::OnClaimButtonClick() {
    // The card does not remove itself; the panel rebuilds its list when the held messages change.
    if (MessagesManager* messages = MessagesManager::instance()) messages->ClaimMessages({myMessage.id});
}

void InboxItemUI::OnToggleCLick() {
    expanded = !expanded;
    SetState(expanded);
    // Only expanding notifies. Listeners get a pointer to this card's own message, valid no longer
    // than the card.
    if (expanded) GlobalCallbacks::OnMessageOpen.NotifyAction(&myMessage);
}

void InboxItemUI::SetState(bool isExpanded) {
    engine::GameObject* collapse = collapseIcon.Get();
    engine::GameObject* expand = expandIcon.Get();
    // With either icon missing nothing is applied, the height included, although a toggle has
    // already flipped the flag.
    if (!collapse || !expand) return;
    collapse->SetActive(isExpanded);
    expand->SetActive(!isExpanded);
    auto* rect = engine::RectTransform::Ensure(gameObject());
    rect->SetSizeDelta({rect->sizeDelta().x, isExpanded ? expandedHeight : collapsedHeight});
    // The parent is laid out again at once, so the neighbouring cards make room for the new height
    // without waiting for a later layout pass.
    if (engine::Transform* parent = transform()->parent())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
            engine::RectTransform::Ensure(parent->gameObject()));
}
