/*
 * Draws the warning about missing stats from its options and runs the caller's callback when the
 * player accepts. Init stores the options that OnYesButtonClick later takes the callback from.
 */
#include "menus/career/NotEnoughStatsUIPanel.h"

#include "menus/dailychallenges/DailyChallengeStatHelper.h"

void NotEnoughStatsUIPanel::Init(UIPanelOptionsPtr options) {
    auto stats = std::dynamic_pointer_cast<NotEnoughStatsPopupOptions>(options);
    // Null options or another type leave nothing stored, so yes then only closes the popup.
    if (!stats) return;
    _options = stats;
    DailyChallengeStatHelper::DrawRequirement(stats->ChallengeType, stats->RequirementNeed,
                                              stats->RequirementHave, requirementText.Get(),
                                              requirementCountText.Get(), requirementAccuracyIcon.Get(),
                                              requirementCurveIcon.Get(), requirementPowerIcon.Get());
    DailyChallengeStatHelper::DrawTier(stats->Tier, tierBg, tierText.Get());
}

void NotEnoughStatsUIPanel::OnYesButtonClick() {
    // Taken first: a second tap while the popup closes runs nothing.
    std::function<void()> yes = _options ? std::move(_options->yesCallback) : nullptr;
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    if (_options) _options->yesCallback = nullptr;
    if (yes) yes();
    OnCloseButtonClick();
}
