#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "match/keeper/GoalKeeperActionsPreview.h"

// The preview scene's list of reaction buttons: each plays one save reaction of the previewed keeper.
class GoalKeeperActionsPreviewList : public engine::Behaviour {
public:
    engine::Ref<GoalKeeperActionsPreview> keeperActionsPreview;  // found in the scene when it starts
    std::string buttonPrefab;  // the registered template of a button with a label
    engine::Ref<engine::Transform> buttonContainer;

    // Adds no buttons: the list is filled by hand with SpawnButton.
    void LoadActions() {}
    // A button named after the reach centre plus " Button", labelled with the reach centre's name, that
    // plays the reaction at normal speed. Null without a template, a container or a reach centre.
    engine::Button* SpawnButton(const GoalKeeperReaction& reaction);

protected:
    void Start() override;
};
