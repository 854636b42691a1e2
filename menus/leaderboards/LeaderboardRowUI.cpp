/*
 * Fills one ranking row with place, name, score and reward, and opens the reward's details on
 * request. Both load methods go through SetTexts and SetReward; the latter stores the bundle id
 * that LoadBagIcon and the details popup read afterwards. The icon is found in two steps, from
 * bundle id to bag id in the online configuration and from bag id to sprite in the prefab
 * registry.
 */
#include "menus/leaderboards/LeaderboardRowUI.h"

#include <memory>

#include "engine/ui/RichText.h"
#include "frame/ui/BundleDetailsPopupOptions.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "menus/home/MainMenuUIContainer.h"
#include "online/IOnlineSession.h"
#include "online/models/BagRecords.h"

std::string LeaderboardRowUI::GetFormattedScore(std::int64_t points) {
    if (points <= 9999) return std::to_string(points);
    // Integer division drops the remainder instead of rounding, so 10999 shows as 10K and 19999 as
    // 19K.
    return std::to_string(points / 1000) + "K";
}

std::string LeaderboardRowUI::BagIdOfBundle(const std::string& bundleId) {
    if (bundleId.empty()) return {};
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto bundles = online ? online->BundlesConfig() : nullptr;
    if (!bundles) return {};
    auto it = bundles->bundleModelsDict.find(bundleId);
    // A bundle may be listed without details, so both the entry and its details are checked before
    // the icon is read.
    if (it == bundles->bundleModelsDict.end() || !it->second.details) return {};
    return it->second.details->icon;
}

void LeaderboardRowUI::SetTexts(const std::string& placeText, const std::string& name, std::int64_t points) {
    if (engine::Label* label = place.Get()) label->SetText(placeText);
    if (engine::Label* label = nameLabel.Get()) label->SetText(engine::RichText::Escape(name));
    if (engine::Label* label = score.Get()) label->SetText(GetFormattedScore(points));
}

void LeaderboardRowUI::SetReward(const std::string& bundleId) {
    rewardBundleId = bundleId;
    if (engine::GameObject* group = rewardIconContainer.Get()) group->SetActive(!rewardBundleId.empty());
    // For an empty id this returns early and the old sprite stays, unseen because the group has
    // just been hidden.
    LoadBagIcon();
}

void LeaderboardRowUI::LoadData(std::int32_t rank, const LeaderboardEntry* entry,
                                const std::string& bundleId) {
    // The row keeps whatever it showed before when there is no entry.
    if (entry == nullptr) return;
    playerId = entry->id;
    SetTexts(rank <= 0 ? std::string() : std::to_string(rank), entry->name, entry->score);
    SetReward(bundleId);
}

void LeaderboardRowUI::LoadSimplifiedData(std::int32_t rank, const LeaderboardSimpleEntry* entry,
                                          const std::string& bundleId) {
    if (entry == nullptr) return;
    // A row loaded earlier with a full entry would otherwise keep that player's id.
    playerId.clear();
    SetTexts(std::to_string(rank), entry->name, entry->score);
    SetReward(bundleId);
}

void LeaderboardRowUI::LoadBagIcon() {
    engine::Image* icon = rewardIcon.Get();
    if (icon == nullptr || rewardBundleId.empty()) return;
    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    if (registry == nullptr) return;
    icon->SetSprite(registry->GetBagUIIcon(BagIdOfBundle(rewardBundleId)));
}

void LeaderboardRowUI::ShowBundleDetailsPopup() {
    // A row without a reward has no details to show.
    if (rewardBundleId.empty()) return;
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    if (menu == nullptr) return;
    auto options = std::make_shared<BundleDetailsPopupOptions>();
    options->bundleId = rewardBundleId;
    menu->ShowPanel(UIPanel::BundleDetailsPopup, options);
}
