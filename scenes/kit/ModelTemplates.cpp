/*
 * Registers one template for each model listed in a config file, and builds the model from
 * primitive meshes when the template's callback runs. Registration reads the file once and gives
 * each callback its own copy of the model's settings and the keeper rig. Build then sends
 * characters and keepers to BuildFigure, which calls RigKeeper for keepers, and gear to BuildGear;
 * both make their meshes with Part. Figures share two animator controllers, one for characters and
 * one for keepers.
 */
#include "scenes/kit/ModelTemplates.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "frame/spine/ContentPaths.h"
#include "match/config/ConfigReader.h"
#include "match/keeper/GoalKeeperAnimationTriggerEvents.h"
#include "match/keeper/GoalKeeperComponents.h"
#include "match/keeper/GoalKeeperController.h"
#include "match/keeper/IKCharUpdater.h"
#include "match/presentation/AnimHashes.h"
#include "match/presentation/CharacterAnimationTriggerEvents.h"
#include "match/presentation/CharacterSelectionController.h"
#include "match/presentation/CharatcerSkinController.h"
#include "match/presentation/Gear3DModelController.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

// Selects the builder and its options in Build. A new kind needs a case there and a row in
// KindNames, or the config file cannot name it.
enum class ModelKind { CharacterPreview, Character, Keeper, Ball, Shoe };

// One entry of the templates list. Body colours the torso, ball and shoe, trim the legs, seam and
// sole, and skin the head alone. Arms take body, or trim on a keeper.
struct StandIn {
    std::string address;
    ModelKind kind = ModelKind::Character;
    Color body = Color::White();
    Color trim = Color::Black();
    Color skin = Color::White();
};

// What every stand-in keeper model shares: how its IK updater eases, and where its hands hold a caught ball
// (in the model's own frame, facing +z).
struct KeeperRig {
    IKUpdaterSettingsBlock ikGoals{false, true, 3.0f};
    IKUpdaterSettingsBlock lookAt{false, true, 2.0f};
    float lookAtWeightTargetDefault = 0.5f;
    bool handsUpdateGoal = true;
    bool feetUpdateGoal = false;
    Vector3 catchParentLeft{-0.3f, 1.25f, 0.25f};
    Vector3 catchParentRight{0.3f, 1.25f, 0.25f};
};

struct StandIns {
    std::vector<StandIn> models;
    KeeperRig keeper;
};

void ReadSettingsBlock(ConfigReader& reader, IKUpdaterSettingsBlock& block) {
    reader.Bool("IsActiveOnEnable", block.IsActiveOnEnable)
        .Bool("SmoothTransitions", block.SmoothTransitions)
        .Float("SmoothSpeedMultiplier", block.SmoothSpeedMultiplier);
}

const std::vector<std::pair<ModelKind, std::string_view>>& KindNames() {
    static const std::vector<std::pair<ModelKind, std::string_view>> names{
        {ModelKind::CharacterPreview, "CharacterPreview"},
        {ModelKind::Character, "Character"},
        {ModelKind::Keeper, "Keeper"},
        {ModelKind::Ball, "Ball"},
        {ModelKind::Shoe, "Shoe"}};
    return names;
}

std::optional<StandIns> ReadStandIns(std::string& error) {
    const std::optional<nlohmann::json> document =
        ConfigReader::ReadDocument(ContentPaths::Resolve(kModelStandInsPath), error);
    if (!document) return std::nullopt;
    StandIns standIns;
    std::vector<StandIn>& models = standIns.models;
    ConfigReader reader(*document, "ModelStandIns", error);
    reader.Object("keeper", [&standIns](ConfigReader& rig) {
        KeeperRig& keeper = standIns.keeper;
        rig.Object("ikGoals", [&keeper](ConfigReader& block) { ReadSettingsBlock(block, keeper.ikGoals); })
            .Object("lookAt", [&keeper](ConfigReader& block) { ReadSettingsBlock(block, keeper.lookAt); })
            .Float("lookAtWeightTargetDefault", keeper.lookAtWeightTargetDefault)
            .Bool("handsUpdateGoal", keeper.handsUpdateGoal)
            .Bool("feetUpdateGoal", keeper.feetUpdateGoal)
            .Vector3("catchParentLeft", keeper.catchParentLeft)
            .Vector3("catchParentRight", keeper.catchParentRight);
    });
    reader.List<StandIn>("templates", models, [](ConfigReader& entry, StandIn& model) {
        entry.Text("address", model.address)
            .Enum("kind", KindNames(), model.kind)
            .Color("body", model.body)
            .Color("trim", model.trim)
            .Color("skin", model.skin);
    });
    // Checked after the keeper and the templates have both been read: a rejected document discards
    // everything, so a half-filled set never leaves this function.
    if (!reader.Finish()) return std::nullopt;
    return standIns;
}

// One primitive part: its mesh, placed under parent, drawn in colour. Character parts are skinned and
// carry the dither the locked look fades.
template <class Renderer>
Renderer* Part(const char* name, engine::Transform* parent, PrimitiveType mesh, Vector3 position,
               Vector3 scale, Color color, const std::string& materialName) {
    GameObject* part = GameObject::Create(name, parent);
    part->transform()->SetLocalPosition(position);
    part->transform()->SetLocalScale(scale);
    part->AddComponent<engine::MeshFilter>(mesh);
    auto* renderer = part->AddComponent<Renderer>();
    // Each part gets its own material even where names repeat: a figure's six parts all pass
    // Character_Dither, and with one shared object the last SetColor would recolour them all.
    auto material = std::make_shared<engine::Material>(materialName);
    material->SetColor(color);
    // Decided at compile time from the renderer type, so gear never gets the property. Figure
    // parts start at 0, matching the defaultDither that BuildFigure gives the skin controller.
    if constexpr (std::is_same_v<Renderer, engine::SkinnedMeshRenderer>)
        material->SetFloat(CharatcerSkinController::DitherProperty, 0.0f);
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// The keeper's brain reaches the model through its root: the animator, the IK updater beside it and the
// points in the hands that hold a caught ball.
void RigKeeper(GameObject& root, GameObject& figure, engine::Animator& animator, const KeeperRig& rig) {
    // Call this after the figure has its animator, since the IK updater and the root's components
    // are both pointed at it. GoalKeeperComponents alone goes on the root; the rest sits on or
    // under the figure.
    figure.AddComponent<GoalKeeperAnimationTriggerEvents>();
    auto* ik = figure.AddComponent<IKCharUpdater>();
    ik->animator = &animator;
    ik->IKGoalsSettings = rig.ikGoals;
    ik->LookAtSettings = rig.lookAt;
    ik->LookAtWeightTargetDefault = rig.lookAtWeightTargetDefault;
    for (IKGoalToObjectMap* hand : {&ik->leftHand, &ik->rightHand}) hand->UpdateGoal = rig.handsUpdateGoal;
    for (IKGoalToObjectMap* foot : {&ik->leftFoot, &ik->rightFoot}) foot->UpdateGoal = rig.feetUpdateGoal;
    auto* keeper = root.AddComponent<GoalKeeperComponents>();
    keeper->AnimatorReactions = &animator;
    keeper->IKUpdater = ik;
    GameObject* left = GameObject::Create("CatchParentLeft", figure.transform());
    left->transform()->SetLocalPosition(rig.catchParentLeft);
    GameObject* right = GameObject::Create("CatchParentRight", figure.transform());
    right->transform()->SetLocalPosition(rig.catchParentRight);
    keeper->CatchParentLeft = left->transform();
    keeper->CatchParentRight = right->transform();
}

// The animated parts go under a child node, which leaves the root for the keeper's components and
// the preview's ball. That ball is a sibling of the figure, so moving the figure node alone does
// not move it.
void BuildFigure(GameObject& root, const StandIn& model, const KeeperRig& rig, bool withBall) {
    const bool keeper = model.kind == ModelKind::Keeper;
    GameObject* figure = GameObject::Create(kModelChild, root.transform());
    auto* animator = figure->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(keeper ? GoalKeeperAnimatorController()
                                                  : CharacterAnimatorController());
    auto* skin = figure->AddComponent<CharatcerSkinController>();
    figure->AddComponent<CharacterAnimationTriggerEvents>();
    if (keeper) RigKeeper(root, *figure, *animator, rig);
    skin->characterAnimator = animator;
    skin->defaultDither = 0.0f;

    const std::string material = "Character_Dither";
    using Skinned = engine::SkinnedMeshRenderer;
    engine::Transform* parent = figure->transform();
    Skinned* parts[] = {
        Part<Skinned>("Torso", parent, PrimitiveType::Capsule, {0.0f, 1.2f, 0.0f}, {0.45f, 0.35f, 0.3f},
                      model.body, material),
        Part<Skinned>("Head", parent, PrimitiveType::Sphere, {0.0f, 1.68f, 0.0f}, {0.24f, 0.24f, 0.24f},
                      model.skin, material),
        Part<Skinned>("LeftLeg", parent, PrimitiveType::Capsule, {-0.12f, 0.45f, 0.0f}, {0.16f, 0.45f, 0.16f},
                      model.trim, material),
        Part<Skinned>("RightLeg", parent, PrimitiveType::Capsule, {0.12f, 0.45f, 0.0f}, {0.16f, 0.45f, 0.16f},
                      model.trim, material),
        Part<Skinned>("LeftArm", parent, PrimitiveType::Capsule, {-0.32f, 1.2f, 0.0f}, {0.12f, 0.35f, 0.12f},
                      keeper ? model.trim : model.body, material),
        Part<Skinned>("RightArm", parent, PrimitiveType::Capsule, {0.32f, 1.2f, 0.0f}, {0.12f, 0.35f, 0.12f},
                      keeper ? model.trim : model.body, material),
    };
    for (Skinned* part : parts) skin->skinnedMeshRenderers.emplace_back(part);

    if (withBall) {
        // The loadout's ball at the character's feet; the versus screens switch it off.
        GameObject* ball =
            GameObject::Create(CharacterSelectionController::BallPreviewName, root.transform());
        ball->transform()->SetLocalPosition({0.35f, 0.11f, 0.3f});
        ball->AddComponent<Gear3DModelController>()->ballContainer = ball->transform();
    }
}

// Gear has no figure node or animator; its parts hang straight under the root. Whatever is not a
// ball becomes a shoe, so a new gear kind needs its own branch.
void BuildGear(GameObject& root, const StandIn& model) {
    const bool ball = model.kind == ModelKind::Ball;
    engine::Transform* parent = root.transform();
    if (ball) {
        Part<engine::MeshRenderer>("Ball", parent, PrimitiveType::Sphere, {}, {0.22f, 0.22f, 0.22f},
                                   model.body, "Ball");
        // At 0.222 against the ball's 0.22 the seam stands out by (0.222 - 0.22) / 2 = 0.001 all
        // round and shows as a thin ring. At equal width the two surfaces would meet and could
        // flicker.
        Part<engine::MeshRenderer>("Seam", parent, PrimitiveType::Cylinder, {}, {0.222f, 0.01f, 0.222f},
                                   model.trim, "Ball_Seam");
    } else {
        // For a cube of unit size the shoe spans y = 0.04 - 0.04 = 0 to 0.08, and the sole 0 to
        // 0.01. The sole's extra 0.002 in width and length leaves a visible rim of 0.001.
        Part<engine::MeshRenderer>("Shoe", parent, PrimitiveType::Cube, {0.0f, 0.04f, 0.0f},
                                   {0.1f, 0.08f, 0.28f}, model.body, "Shoe");
        Part<engine::MeshRenderer>("Sole", parent, PrimitiveType::Cube, {0.0f, 0.005f, 0.0f},
                                   {0.102f, 0.01f, 0.282f}, model.trim, "Shoe_Sole");
    }
}

void Build(GameObject& root, const StandIn& model, const KeeperRig& rig) {
    switch (model.kind) {
        case ModelKind::CharacterPreview:
            return BuildFigure(root, model, rig, true);
        case ModelKind::Character:
        case ModelKind::Keeper:
            return BuildFigure(root, model, rig, false);
        case ModelKind::Ball:
        case ModelKind::Shoe:
            return BuildGear(root, model);
    }
}

// The parameters the match and its screens set on every model, keepers included.
engine::AnimatorController& AddCharacterParameters(engine::AnimatorController& controller) {
    // Returns the controller so that the keeper's version can chain its own parameters on. In the
    // keeper's graph some of these, such as KickVariantName, drive no transition; they exist so
    // that callers can set them on either kind.
    return controller.AddTrigger(AnimHashes::IdleName)
        .AddInt(AnimHashes::KickVariantName)
        .AddTrigger(AnimHashes::GoalKeeperIntroName)
        .AddTrigger(AnimHashes::GreetingAttackerName)
        .AddTrigger(AnimHashes::GreetingOpponentName)
        .AddBool(AnimHashes::LeftFootedName)
        .AddInt(AnimHashes::LoadingVariantName)
        .AddInt(AnimHashes::EndGameVariantName)
        .AddTrigger(AnimHashes::UnlockName)
        .AddInt("State");
}

// A graph centred on Idle: triggers can interrupt from any state, while integers count only in
// Idle. Transitions name states by text, so renaming a state means changing its transitions too.
std::shared_ptr<const engine::AnimatorController> MakeCharacterController() {
    using engine::AnimatorConditionMode;
    using engine::AnimatorState;
    using engine::AnimatorStateTransition;
    auto controller = std::make_shared<engine::AnimatorController>("StandInCharacter");
    AddCharacterParameters(*controller);
    controller->AddState(AnimatorState{"Idle", 2.0f, 1.0f, true, {}})
        .AddState(AnimatorState{"Kick",
                                1.2f,
                                1.0f,
                                false,
                                {{CharacterAnimationTriggerEvents::FootstepEvent, 0.25f, 0.0f, 0, ""},
                                 {CharacterAnimationTriggerEvents::FootstepEvent, 0.5f, 0.0f, 0, ""}}})
        .AddState(AnimatorState{"Greeting", 2.0f, 1.0f, false, {}})
        .AddState(AnimatorState{"Intro", 2.0f, 1.0f, false, {}})
        .AddState(AnimatorState{"Unlock", 1.0f, 1.0f, false, {}})
        .AddState(AnimatorState{"LoadingIdle", 2.0f, 1.0f, true, {}})
        .AddState(AnimatorState{"EndGameWin", 2.0f, 1.0f, true, {}})
        .AddState(AnimatorState{"EndGameLose", 2.0f, 1.0f, true, {}});
    // An empty source stands for any state. The closing false bars re-entry, so a second greeting
    // trigger does not restart a Greeting that is already playing.
    auto anyState = [&](const char* to, std::vector<engine::AnimatorCondition> conditions) {
        controller->AddTransition(
            AnimatorStateTransition{"", to, std::move(conditions), false, 1.0f, 0.1f, false});
    };
    // The source state delays the integers. If KickVariantName becomes 2 while Greeting plays,
    // nothing happens until Greeting ends and Idle is current; then 2 != 0 starts Kick.
    auto fromIdle = [&](const char* to, std::vector<engine::AnimatorCondition> conditions) {
        controller->AddTransition(
            AnimatorStateTransition{"Idle", to, std::move(conditions), false, 1.0f, 0.1f});
    };
    auto backToIdle = [&](const char* from) {
        controller->AddTransition(AnimatorStateTransition{from, "Idle", {}, true, 1.0f, 0.15f});
    };
    anyState("Idle", {{AnimatorConditionMode::If, AnimHashes::IdleName, 0.0f}});
    anyState("Greeting", {{AnimatorConditionMode::If, AnimHashes::GreetingAttackerName, 0.0f}});
    anyState("Greeting", {{AnimatorConditionMode::If, AnimHashes::GreetingOpponentName, 0.0f}});
    anyState("Intro", {{AnimatorConditionMode::If, AnimHashes::GoalKeeperIntroName, 0.0f}});
    anyState("Unlock", {{AnimatorConditionMode::If, AnimHashes::UnlockName, 0.0f}});
    // An integer keeps its value, unlike a trigger, which is used up by the transition it starts.
    // Kick returns to Idle by itself, so KickVariantName must be 0 by then or the kick plays
    // again.
    fromIdle("Kick", {{AnimatorConditionMode::NotEqual, AnimHashes::KickVariantName, 0.0f}});
    fromIdle("LoadingIdle", {{AnimatorConditionMode::Greater, AnimHashes::LoadingVariantName, 0.0f}});
    // The condition's threshold is a float, hence the casts here and below; equality still works
    // because whole numbers up to 2^24 are exact in a float.
    fromIdle("EndGameWin", {{AnimatorConditionMode::Equals, AnimHashes::EndGameVariantName,
                             static_cast<float>(AnimHashes::Win)}});
    fromIdle("EndGameLose", {{AnimatorConditionMode::Equals, AnimHashes::EndGameVariantName,
                              static_cast<float>(AnimHashes::Lose)}});
    // LoadingIdle and the two EndGame states have no timed return: a trigger must take the model
    // out, with their integer cleared first, or Idle leads straight back in.
    for (const char* state : {"Kick", "Greeting", "Intro", "Unlock"}) backToIdle(state);
    return controller;
}

// Unlike the character graph, nothing waits for Idle: each command cuts in from any state. Side
// steps end in Ready and Intro in Idle. The IK pass is on because the keeper's figure carries an
// IKCharUpdater.
std::shared_ptr<const engine::AnimatorController> MakeGoalKeeperController() {
    using engine::AnimatorConditionMode;
    using engine::AnimatorState;
    using engine::AnimatorStateTransition;
    using Keeper = GoalKeeperController;
    auto controller = std::make_shared<engine::AnimatorController>("StandInGoalKeeper");
    // "Idle" and "Intro" are among the character parameters.
    AddCharacterParameters(*controller)
        .AddTrigger(Keeper::ReadyName)
        .AddInt(Keeper::ReactionName)
        .AddTrigger(Keeper::SideStepLeftName)
        .AddTrigger(Keeper::SideStepRightName)
        .AddBool(Keeper::SideStepActiveName)
        .SetIKPass(true);
    controller->AddState(AnimatorState{"Idle", 2.0f, 1.0f, true, {}})
        .AddState(AnimatorState{"Ready", 1.0f, 1.0f, true, {}})
        .AddState(AnimatorState{"SideStepLeft", 0.5f, 1.0f, false, {}})
        .AddState(AnimatorState{"SideStepRight", 0.5f, 1.0f, false, {}})
        .AddState(AnimatorState{"Reaction",
                                1.0f,
                                1.0f,
                                false,
                                {{GoalKeeperAnimationTriggerEvents::LongJumpSoundEvent, 0.15f, 0.0f, 0, ""}}})
        .AddState(AnimatorState{
            "Intro", 2.0f, 1.0f, false, {{GoalKeeperAnimationTriggerEvents::LaughEvent, 1.0f, 0.0f, 0, ""}}});
    // Re-entry is chosen per transition. A trigger fires once, so a second side step to the same
    // side may restart the step, while a lasting condition must not re-enter its own state.
    auto anyState = [&](const char* to, std::vector<engine::AnimatorCondition> conditions, bool toSelf) {
        controller->AddTransition(
            AnimatorStateTransition{"", to, std::move(conditions), false, 1.0f, 0.1f, toSelf});
    };
    anyState("Idle", {{AnimatorConditionMode::If, Keeper::IdleName, 0.0f}}, true);
    anyState("Ready", {{AnimatorConditionMode::If, Keeper::ReadyName, 0.0f}}, true);
    anyState("SideStepLeft", {{AnimatorConditionMode::If, Keeper::SideStepLeftName, 0.0f}}, true);
    anyState("SideStepRight", {{AnimatorConditionMode::If, Keeper::SideStepRightName, 0.0f}}, true);
    anyState("Intro", {{AnimatorConditionMode::If, AnimHashes::GoalKeeperIntroName, 0.0f}}, true);
    // ReactionName holds its value, so with re-entry allowed a value of 3 would keep restarting
    // Reaction. The state has no timed exit: a trigger ends it, and the integer must be 0 by then
    // or this transition pulls the keeper back.
    anyState("Reaction", {{AnimatorConditionMode::NotEqual, Keeper::ReactionName, 0.0f}}, false);
    for (const char* step : {"SideStepLeft", "SideStepRight"})
        controller->AddTransition(AnimatorStateTransition{step, "Ready", {}, true, 1.0f, 0.1f});
    controller->AddTransition(AnimatorStateTransition{"Intro", "Idle", {}, true, 1.0f, 0.15f});
    return controller;
}

}  // namespace

// Built on the first call, then shared by all keepers. C++ makes this initialisation thread-safe,
// and the const pointee stops one user from changing the graph for the others.
std::shared_ptr<const engine::AnimatorController> GoalKeeperAnimatorController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = MakeGoalKeeperController();
    return controller;
}

std::shared_ptr<const engine::AnimatorController> CharacterAnimatorController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = MakeCharacterController();
    return controller;
}

// On a read failure neither the templates nor the catalogue change. True means only that the file
// was accepted, since an empty list also returns it.
bool RegisterModelTemplates(engine::AssetCatalogue& catalogue) {
    std::string error;
    std::optional<StandIns> standIns = ReadStandIns(error);
    if (!standIns) {
        engine::Log::Error("The stand-in models cannot be read: " + error);
        return false;
    }
    const KeeperRig rig = standIns->keeper;
    for (const StandIn& model : standIns->models) {
        // The callback outlives this function and its standIns, so model and rig are captured by
        // value; references would dangle. The address doubles as the template's name, which is why
        // the catalogue line passes it twice.
        engine::Templates::Register(model.address,
                                    [model, rig](GameObject& root) { Build(root, model, rig); });
        catalogue.RegisterTemplate(model.address, model.address);
    }
    return true;
}

}  // namespace scenes
