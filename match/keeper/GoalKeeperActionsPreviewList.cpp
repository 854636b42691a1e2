/*
 * Builds buttons that play single reactions on the previewed keeper. Start looks up the scene's
 * keeper controller and keeps it only if it is the preview kind; a click then goes through the
 * list to that preview, so buttons made before Start work once it has run.
 */
#include "match/keeper/GoalKeeperActionsPreviewList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/Label.h"

void GoalKeeperActionsPreviewList::Start() {
    keeperActionsPreview = dynamic_cast<GoalKeeperActionsPreview*>(GoalKeeperController::instance());
    if (!keeperActionsPreview)
        engine::Log::Warning("GoalKeeperActionsPreviewList: no keeper preview in the scene");
}

engine::Button* GoalKeeperActionsPreviewList::SpawnButton(const GoalKeeperReaction& reaction) {
    engine::Transform* container = buttonContainer.Get();
    const engine::Transform* centre = reaction.PointRelativeToKeeper.Get();
    // Tested before anything is instantiated, so these refusals leave nothing in the scene.
    if (container == nullptr || centre == nullptr || !engine::Templates::IsRegistered(buttonPrefab))
        return nullptr;
    engine::GameObject* made = engine::Templates::Instantiate(buttonPrefab, container);
    auto* button = made != nullptr ? made->GetComponentInChildren<engine::Button>(true) : nullptr;
    if (button == nullptr) return nullptr;
    const std::string& name = centre->gameObject()->name();
    made->SetName(name + " Button");
    if (engine::Label* label = made->GetComponentInChildren<engine::Label>(true)) label->SetText(name);
    // Plain values are copied out because the click comes long after this call, when the reaction
    // passed by reference may be gone.
    const int value = reaction.Success.AnimationParamValue;
    const float duration = reaction.Success.reactionDuration;
    // A reference that is checked at each click, instead of a bare pointer that could outlive the
    // list.
    const engine::Ref<GoalKeeperActionsPreviewList> self(this);
    button->onClick.AddListener([self, value, duration] {
        if (const GoalKeeperActionsPreviewList* list = self.Get())
            if (GoalKeeperActionsPreview* preview = list->keeperActionsPreview.Get())
                preview->ShowReaction(value, duration, 1.0f);
    });
    return button;
}
