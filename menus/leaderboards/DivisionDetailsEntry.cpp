/*
 * Fills one entry of the all-divisions list and opens the preview of its first-place bag. Init
 * keeps a copy of the division model and draws everything from it except the player's position,
 * which it reads from the division manager's cache. OnBagClickForPreview later takes the bundle id
 * from that stored model, so a click previews the division of the last Init.
 */
#include "menus/leaderboards/DivisionDetailsEntry.h"

#include <memory>
#include <string>

#include "frame/localization/LocalizationManager.h"
#include "frame/ui/BundleDetailsPopupOptions.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "menus/home/MainMenuUIContainer.h"
#include "menus/leaderboards/BoardSupport.h"
#include "menus/leaderboards/LeaderboardRowUI.h"
#include "meta/competition/DivisionManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "online/IOnlineSession.h"
#include "online/models/BagRecords.h"

void DivisionDetailsEntry::Init(const DivisionLeaderboardModel& divisionModel, bool isCurrent,
                                bool canShowArrow) {
    model = divisionModel;
    if (engine::Label* label = divisionName.Get()) label->SetText(board_support::Localized(model.name));
    board_support::SetActive(currentContainer, isCurrent);
    board_support::SetActive(arrow, canShowArrow);
    if (isCurrent) {
        if (engine::Label* label = yourPosition.Get()) {
            const GameplayManagerHost* host = GameplayManagerHost::instance();
            const DivisionManager* divisions = host ? host->DivisionManager() : nullptr;
            std::string text;
            // The text stays empty without a manager, with a negative position or with an empty
            // cached board, and still replaces whatever the label held. Position 3 on a board of
            // 20 reads as the localized words followed by ": 3 / 20".
            if (divisions && divisions->cachedPosition() >= 0 && !divisions->GetCachedLeaderboard().empty())
                text = LocalizationManager::Text("STRING_DIVISIONS_YOUR_POSITION") + ": " +
                       std::to_string(divisions->cachedPosition()) + " / " +
                       std::to_string(divisions->GetCachedLeaderboard().size());
            label->SetText(text);
        }
    }
    board_support::ApplyDivisionLooks({divisionIcon, &divisionIconSprites, divisionBg, &divisionBgSprites,
                                       pattern, &patternColours, patternAlpha},
                                      model.divisionId);
    if (engine::Image* icon = rewardIcon.Get())
        if (const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance())
            icon->SetSprite(
                registry->GetBagUIIcon(LeaderboardRowUI::BagIdOfBundle(model.GetRewardBundleId(1))));
}

void DivisionDetailsEntry::OnBagClickForPreview() {
    const std::string bundleId = model.GetRewardBundleId(1);
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto bundles = online ? online->BundlesConfig() : nullptr;
    // The popup opens only for a bundle the online config lists; an empty id, no session or no
    // config ends the click here.
    if (bundleId.empty() || !bundles || !bundles->bundleModelsDict.contains(bundleId)) return;
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    if (menu == nullptr) return;
    auto options = std::make_shared<BundleDetailsPopupOptions>();
    options->bundleId = bundleId;
    menu->ShowPanel(UIPanel::BundleDetailsPopup, options);
}
