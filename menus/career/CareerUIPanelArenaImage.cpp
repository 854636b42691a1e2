/*
 * Fills one ladder banner from its milestone definition and places it at -y, so a larger y sits
 * lower on the strip.
 */
#include "menus/career/CareerUIPanelArenaImage.h"

#include "engine/ui/RectTransform.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/localization/LocalizedText.h"

void CareerUIPanelArenaImage::LoadMilestone(
    const Online::Server::Models::CareerMilestoneDefinition& definition, float y) {
    if (engine::GameObject* container = minRatingContainer.Get())
        container->SetActive(definition.minPoints > 0);
    // A milestone that starts at 0 points has its container switched off above, so the label keeps
    // whatever text it had.
    if (definition.minPoints > 0)
        if (engine::Label* label = minRatingLabel.Get()) label->SetText(std::to_string(definition.minPoints));
    if (engine::Label* name = arenaName.Get()) {
        // Without a localization manager the key is looked up bare, with no level number passed
        // in.
        const LocalizationManager* texts = LocalizationManager::instance();
        name->SetText(ToDisplayUpper(texts ? texts->GetStringF("CAREER_LEVEL_N", definition.order)
                                           : LocalizationManager::Text("CAREER_LEVEL_N")));
    }
    if (engine::Label* stadium = arenaStadiumName.Get()) stadium->SetText("");
    engine::RectTransform* rect = engine::RectTransform::Ensure(gameObject());
    rect->SetAnchoredPosition({rect->anchoredPosition().x, -y});
}
