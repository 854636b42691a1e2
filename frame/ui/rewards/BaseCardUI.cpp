/*
 * Gives the card classes shared steps for filling the amount, title, frame and picture. Each step
 * skips scene references that are not set, so a card template may leave parts out. The picture is
 * the one thing remembered between calls, so that the next one can replace it.
 */
#include "frame/ui/rewards/BaseCardUI.h"

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/text/CompositeFormat.h"

void BaseCardUI::ShowAmount(std::int32_t value) {
    if (engine::Label* label = amountText.Get()) label->SetText(engine::Format(amountTextFormat, value));
    if (engine::GameObject* container = amountContainer.Get()) container->SetActive(true);
}

void BaseCardUI::SetTitleVisible(bool visible) {
    if (engine::Transform* container = titleContainer.Get()) container->gameObject()->SetActive(visible);
}

void BaseCardUI::SelectFrame(FrameColor color, bool showBottombar, bool showFrame) {
    if (RarityFrameContainer* frame = rarityFrame.Get()) frame->SelectRarity(color, showBottombar, showFrame);
}

engine::GameObject* BaseCardUI::SpawnContent(const std::string& templateName) {
    engine::Transform* parent = contentContainer.Get();
    // Checked before the old picture is destroyed, so a call without a container or a name keeps
    // what is shown.
    if (parent == nullptr || templateName.empty()) return nullptr;
    if (engine::GameObject* previous = spawnedContent_.Get()) engine::Destroy(previous);
    spawnedContent_.Reset();
    engine::GameObject* content = engine::Templates::Instantiate(templateName, parent);
    spawnedContent_ = content;
    return content;
}
