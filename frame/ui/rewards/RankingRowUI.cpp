/*
 * Fills one ranking row with its place and reward, and opens the reward's popup on request.
 * LoadData stores the bundle id, and ShowBundleDetailsPopup works from that id alone.
 */
#include "frame/ui/rewards/RankingRowUI.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/BundleDetailsPopupOptions.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardConfigLookup.h"

void RankingRowUI::LoadData(const std::string& rank, const std::string& bundleId) {
    // The place may come from the server: shown as plain text.
    if (engine::Label* label = place.Get()) label->SetText(engine::RichText::Escape(rank));
    // Stored even if the configuration lacks the id or the row has no details display, so the
    // popup can still be requested.
    rewardBundleId = bundleId;
    if (RankingRewardDetailsUI* display = details.Get()) {
        // Held until LoadBundle has copied the bundle, since the pointer found leads into this
        // configuration.
        const auto config = IRewardDataSource::Config();
        display->LoadBundle(RewardConfigLookup::FindBundle(config.get(), bundleId),
                            RankingRewardDetailsUI::DisplayMode::ExplicitItems);
    }
}

void RankingRowUI::ShowBundleDetailsPopup() {
    if (rewardBundleId.empty()) return;
    BaseUIContainer* panels = BaseUIContainer::instance();
    if (panels == nullptr) {
        engine::Log::Warning("RankingRowUI: no panel container to show the bundle in");
        return;
    }
    auto options = std::make_shared<BundleDetailsPopupOptions>();
    options->bundleId = rewardBundleId;
    panels->ShowPanel(UIPanel::BundleDetailsPopup, options);
}
