/*
 * Fills the league reward popup from a server message and hands the message back when the player
 * claims it. Init keeps the options and draws title, bag picture and body from their message.
 * OnClaim later takes those same options, closes the panel and runs their callback, so the stored
 * options are both the data source and the guard against a second claim.
 */
#include "menus/career/LeagueRewardPopupUIPanel.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "online/IOnlineSession.h"
#include "online/models/BagRecords.h"

namespace {

std::string Lower(std::string text) {
    // The parameter is an unsigned char because std::tolower has undefined behaviour for negative
    // values other than EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

std::string LeagueRewardPopupUIPanel::TitleFor(const std::string& type) {
    if (Lower(type) == "leaderboardreward") return "LEAGUE REWARD";
    return Upper(type);
}

std::string LeagueRewardPopupUIPanel::BagIdOf(const Online::Server::Models::Message& message) {
    if (message.attachments.empty()) return {};
    const std::string& attachment = message.attachments.front();
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto bundles = online ? online->BundlesConfig() : nullptr;
    if (bundles) {
        // A known bundle without details gives an empty id, not the attachment; only an unknown
        // bundle or a missing configuration falls through to the attachment.
        auto it = bundles->bundleModelsDict.find(attachment);
        if (it != bundles->bundleModelsDict.end())
            return it->second.details ? it->second.details->icon : std::string();
    }
    return attachment;
}

void LeagueRewardPopupUIPanel::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(options);
    myOptions = std::dynamic_pointer_cast<LeagueRewardPopupUIPanelOptions>(options);
    // The cast gives null both for null options and for options of another type.
    if (myOptions == nullptr) {
        // Said in the log; the popup goes again without claiming anything.
        engine::Log::Error(invalidOptionsText);
        OnCloseButtonClick();
        return;
    }
    LoadMessage(myOptions->message);
}

void LeagueRewardPopupUIPanel::LoadMessage(const Online::Server::Models::Message& message) {
    // Escaping makes any markup in the server's text show as plain characters; the body gets the
    // same treatment.
    if (engine::Label* label = title.Get()) label->SetText(engine::RichText::Escape(TitleFor(message.type)));
    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    const BagUIRefs* refs =
        bagUIRefs != nullptr ? bagUIRefs : (registry ? registry->bagUIPrefabs.get() : nullptr);
    // Without an attachment or a picture table the image keeps the sprite it had.
    if (!message.attachments.empty() && refs != nullptr)
        if (engine::Image* image = bagImage.Get()) image->SetSprite(refs->GetBagIcon(BagIdOf(message)));
    if (engine::Label* label = body.Get()) label->SetText(engine::RichText::Escape(message.body));
}

void LeagueRewardPopupUIPanel::OnClaim() {
    // Moving the options out first means a second press finds none and claims nothing. The local
    // pointer also keeps the message alive for the callback after the panel has closed.
    std::shared_ptr<LeagueRewardPopupUIPanelOptions> options = std::move(myOptions);
    myOptions.reset();
    OnCloseButtonClick();
    if (options && options->claimCallback) options->claimCallback(options->message);
}
