#pragma once

#include <memory>

#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetCatalogue.h"

namespace scenes {

// The stand-in 3D models (no art is shipped): characters by skin (menu and match models), goalkeepers,
// balls and shoes, each made of primitive meshes under one root, listed with their colours in
// content/models/ModelStandIns.json. A menu model also holds the loadout's ball beside the character, in
// its child named CharacterSelectionController::BallPreviewName.
inline constexpr const char* kModelStandInsPath = "models/ModelStandIns.json";
// The child of a character or keeper template that carries its skin controller and animator.
inline constexpr const char* kModelChild = "Model";

// Registers a builder per listed model and names its address in the catalogue (registering again replaces
// them). False, logged, when the list cannot be read; nothing is registered then.
bool RegisterModelTemplates(engine::AssetCatalogue& catalogue);

// What every stand-in character and keeper plays: the animator parameters the match and its screens set,
// and a few states with the footstep events of a kick.
std::shared_ptr<const engine::AnimatorController> CharacterAnimatorController();
// What every stand-in keeper plays: the keeper's idle, ready, side steps, reactions and intro, with the IK
// pass his hands and head need.
std::shared_ptr<const engine::AnimatorController> GoalKeeperAnimatorController();

}  // namespace scenes
