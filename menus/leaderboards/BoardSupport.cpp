/*
 * Gives the competition screens shared lookups and display steps: the local account, division
 * models, localised texts, division artwork and the return of the bars. The lookups read the
 * online session afresh at each call and fall back to an empty or null result when a link in the
 * chain is absent, so they can be called before sign-in or before the configuration has arrived.
 */
#include "menus/leaderboards/BoardSupport.h"

#include "frame/localization/LocalizationManager.h"
#include "menus/home/MainMenuUIContainer.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

namespace board_support {

std::string LocalAccountId() {
    const IOnlineSession* online = IOnlineSession::Instance();
    const std::shared_ptr<AzureSdk> sdk = online ? online->SDK() : nullptr;
    const auto& profile = sdk ? sdk->userProfileCache() : nullptr;
    return profile ? profile->azure_id : std::string();
}

// Matches the model's own divisionId field, not the map key. The result points into the
// configuration's data, so use it at once; DivisionModelOrEmpty gives a copy that can be kept.
const Online::Server::Models::DivisionLeaderboardModel* DivisionModel(std::int32_t divisionId) {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto config = online ? online->GameConfig() : nullptr;
    if (!config || !config->leaderboardConfig) return nullptr;
    for (const auto& [key, model] : config->leaderboardConfig->divisionLeaderboardModels)
        if (model.divisionId == divisionId) return &model;
    return nullptr;
}

Online::Server::Models::DivisionLeaderboardModel DivisionModelOrEmpty(std::int32_t divisionId) {
    const auto* model = DivisionModel(divisionId);
    if (model != nullptr) return *model;
    Online::Server::Models::DivisionLeaderboardModel empty;
    // Keeps the requested id, so a caller can still pick artwork by it although no model was
    // found.
    empty.divisionId = divisionId;
    empty.promotionCount = 0;
    empty.demotionCount = 0;
    return empty;
}

std::string Localized(const std::string& id) {
    // An empty id gives an empty text without asking the localisation manager.
    if (id.empty()) return {};
    return LocalizationManager::Text(id);
}

// The three looks are independent: a missing or empty table, or an unset image, leaves that one as
// it is and the others still apply. With five icons, division 3 takes the third and division 7 the
// fifth.
void ApplyDivisionLooks(const DivisionLooks& looks, std::int32_t divisionId) {
    if (looks.iconSprites)
        if (const engine::Sprite* sprite = ByDivision(*looks.iconSprites, divisionId))
            if (engine::Image* image = looks.icon.Get()) image->SetSprite(*sprite);
    if (looks.backgroundSprites)
        if (const engine::Sprite* sprite = ByDivision(*looks.backgroundSprites, divisionId))
            if (engine::Image* image = looks.background.Get()) image->SetSprite(*sprite);
    // Only red, green and blue come from the table; the colour's own alpha is replaced by
    // patternAlpha.
    if (looks.patternColours)
        if (const engine::Color* colour = ByDivision(*looks.patternColours, divisionId))
            if (engine::Image* image = looks.pattern.Get())
                image->SetColor({colour->r, colour->g, colour->b, looks.patternAlpha});
}

void ShowBarsUnlessRevealOrShop() {
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    if (menu == nullptr) return;
    // Either screen being open holds back both panels, the same condition the inbox applies when
    // it closes.
    if (menu->IsOpen(UIPanel::BagRewardsPopup) || menu->IsOpen(UIPanel::ShopMenu)) return;
    menu->ShowPanel(UIPanel::BottomBar);
    menu->ShowPanel(UIPanel::MainMenuBagsPanel);
}

}  // namespace board_support
