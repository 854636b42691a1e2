/*
 * Answers the ball model queries with one primitive template. The constructor registers it,
 * GearPreview maps the default ball's id to its name, and LoadModelTemplate confirms names that
 * are registered.
 */
#include "scenes/match/StandInBallGearModels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "match/ball/BallPhysicsController.h"

StandInBallGearModels::StandInBallGearModels() {
    RegisterTemplate();
}

void StandInBallGearModels::RegisterTemplate() {
    // Makes repeated construction harmless: a second instance leaves the first registration alone.
    if (engine::Templates::IsRegistered(StarterBallTemplate)) return;
    engine::Templates::Register(StarterBallTemplate, [](engine::GameObject& root) {
        root.SetName(StarterBallTemplate);
        // A unit sphere, scaled to the ball's diameter.
        root.transform()->SetLocalScale(engine::Vector3(0.23f, 0.23f, 0.23f));
        root.AddComponent<engine::MeshRenderer>()->SetMaterial(engine::Material("BallPrimitive"));
    });
}

std::optional<std::string> StandInBallGearModels::GearPreview(const std::string& gearId) const {
    // Other ids get no preview.
    if (gearId == BallPhysicsController::DefaultBallId) return std::string(StarterBallTemplate);
    return std::nullopt;
}

engine::Task<std::optional<std::string>> StandInBallGearModels::LoadModelTemplate(
    const std::string& reference) {
    // Checks the whole registry, so templates registered elsewhere are accepted too. The task is
    // already complete either way.
    if (!engine::Templates::IsRegistered(reference)) return engine::FromResult(std::optional<std::string>());
    return engine::FromResult(std::optional<std::string>(reference));
}
