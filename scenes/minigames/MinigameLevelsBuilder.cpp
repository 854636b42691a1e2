/*
 * Turns the JSON of the Curve, Power and Targets minigames into level objects in two stages. The
 * reading stage parses a document into plain structs and refuses it, with a message, at the first
 * rule it breaks. The building stage takes those structs without checking them again and creates
 * inactive level objects under one root per minigame. Each build returns records that pair a tier
 * with the component on its level object. Both stages share the tier and target type names, so the
 * words used in the JSON also turn up in error messages, object names and template keys.
 */
#include "scenes/minigames/MinigameLevelsBuilder.h"

#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "match/MatchLayers.h"
#include "match/config/ConfigMain.h"
#include "match/config/ConfigReader.h"
#include "minigames/MinigameTargetsSpawner.h"
#include "minigames/PowerScoreBox.h"
#include "minigames/TargetElement.h"

namespace {

using engine::GameObject;
using Builder = MinigameLevelsBuilder;

// Template keys. BuildTargets registers the two templates under them, and each target template
// stores the same constants as its trajectory prefabs, so the two uses cannot drift apart.
constexpr const char* kPathDot = "MinigameTargetPathDot";
constexpr const char* kPathLink = "MinigameTargetPathLink";

// Copies the enum's name table into the vector of pairs that ConfigReader::Enum is given. The
// readers keep the copy in a local that outlives their callbacks, which capture it by reference.
std::vector<std::pair<Builder::MinigameTier, std::string_view>> TierNames() {
    const auto& names = json::EnumNames<Builder::MinigameTier>::names;
    return {names.begin(), names.end()};
}

// This table is written by hand. A new TargetType has to be added here, or the JSON cannot name it
// and NameOf turns it into "Common". The vector is static, so the returned reference stays valid.
const std::vector<std::pair<TargetType, std::string_view>>& TypeNames() {
    static const std::vector<std::pair<TargetType, std::string_view>> names{
        {TargetType::Common, "Common"}, {TargetType::Corner, "Corner"}, {TargetType::Center, "Center"}};
    return names;
}

// Searches the table in order. A value missing from it comes back as "Common", which in
// BuildTargets would give it the same template key as the Common targets of its tier.
std::string NameOf(TargetType type) {
    for (const auto& [member, name] : TypeNames())
        if (member == type) return std::string(name);
    return "Common";
}

// The vector from TierNames is a temporary that lives until the loop ends, so the match is copied
// into a string before returning. A value without a name becomes "Tier".
std::string NameOf(Builder::MinigameTier tier) {
    for (const auto& [member, name] : TierNames())
        if (member == tier) return std::string(name);
    return "Tier";
}

// Reads one element of a point list, where the element itself is the object holding x, y and z.
// Vectors stored under a key of their own go through reader.Vector3 instead.
void ReadPoint(ConfigReader& reader, engine::Vector3& point) {
    reader.Float("x", point.x).Float("y", point.y).Float("z", point.z);
}

// Shared by the walls of a curve shot and the score boxes of a power level, so both use the same
// JSON shape.
void ReadBox(ConfigReader& reader, Builder::Box& box) {
    reader.Vector3("position", box.position).Vector3("size", box.size);
}

// Lets a check store its reason and fail in a single return statement. The nullopt converts to any
// optional, so all three readers can use it whatever their level type.
std::nullopt_t Refuse(std::string& error, std::string message) {
    error = std::move(message);
    return std::nullopt;
}

// Makes a new material on each call, so recolouring one mesh through its material leaves the
// others as they are.
std::shared_ptr<engine::Material> Coloured(const char* name, engine::Color color) {
    auto material = std::make_shared<engine::Material>(name);
    material->SetColor(color);
    return material;
}

// Puts the mesh on a child so that its scale touches nothing else on the parent. With a box of
// size (2, 3, 1) the parent's collider stays 2 by 3 by 1; if the parent itself were scaled, the
// collider would grow to 4 by 9 by 1. The mesh object is returned for callers that go on to rotate
// it or collect its renderer.
GameObject* Visual(GameObject* parent, engine::PrimitiveType shape, engine::Vector3 scale,
                   engine::Color color) {
    GameObject* mesh = GameObject::Create("Mesh", parent->transform());
    mesh->transform()->SetLocalScale(scale);
    mesh->AddComponent<engine::MeshFilter>(shape);
    mesh->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Coloured("Minigame", color));
    return mesh;
}

// The layer is looked up by name, so the names are registered first. BuildPower does no
// registration of its own and depends on this.
int SpecialLayer() {
    MatchLayers::RegisterLayerNames();
    return engine::LayerMask::NameToLayer(MatchLayers::SpecialLayer_1);
}

}  // namespace

// ---- Reading ----

std::optional<std::vector<Builder::CurveLevel>> Builder::CurveFromJson(const nlohmann::json& document,
                                                                       std::string& error) {
    // The callbacks nest as the document does: levels hold shots, and shots hold walls and hoops.
    // The result is handed out only after the checks at the end, so a caller gets a complete list
    // or nothing.
    std::vector<CurveLevel> levels;
    const auto tiers = TierNames();
    // The reader is given the same error string that Refuse writes to, so the caller finds the
    // reason in one place whichever step fails.
    ConfigReader reader(document, "Curve", error);
    reader.List<CurveLevel>("levels", levels, [&tiers](ConfigReader& level, CurveLevel& entry) {
        level.Enum("tier", tiers, entry.tier)
            .List<CurveShot>("shots", entry.shots, [](ConfigReader& shot, CurveShot& s) {
                shot.Vector3("kick", s.kick)
                    .List<Box>("walls", s.walls, ReadBox)
                    .List<Hoop>("hoops", s.hoops, [](ConfigReader& hoop, Hoop& h) {
                        hoop.Int("score", h.score).Vector3("position", h.position).Float("radius", h.radius);
                    });
            });
    });
    // Finish comes before the content checks, so those only look at levels whose keys and types
    // were accepted.
    if (!reader.Finish()) return std::nullopt;
    // A level needs at least one shot, but a shot may have no walls or no hoops; BuildCurve copes
    // with either list being empty.
    if (levels.empty()) return Refuse(error, "Curve.levels: no level");
    for (const CurveLevel& level : levels)
        if (level.shots.empty())
            return Refuse(error, "Curve.levels: " + NameOf(level.tier) + " has no shots");
    return levels;
}

std::optional<std::vector<Builder::PowerLevel>> Builder::PowerFromJson(const nlohmann::json& document,
                                                                       std::string& error) {
    // The spots are bare points read by ReadPoint, while the boxes carry a position and a size.
    std::vector<PowerLevel> levels;
    const auto tiers = TierNames();
    ConfigReader reader(document, "Power", error);
    reader.List<PowerLevel>("levels", levels, [&tiers](ConfigReader& level, PowerLevel& entry) {
        level.Enum("tier", tiers, entry.tier)
            .Int("threshold", entry.threshold)
            .List<engine::Vector3>("spots", entry.spots, ReadPoint)
            .List<Box>("boxes", entry.boxes, ReadBox);
    });
    if (!reader.Finish()) return std::nullopt;
    if (levels.empty()) return Refuse(error, "Power.levels: no level");
    for (const PowerLevel& level : levels) {
        // Built once per level so that each refusal below names the tier it concerns.
        const std::string where = "Power.levels: " + NameOf(level.tier);
        if (level.spots.empty()) return Refuse(error, where + " has no kick spots");
        if (level.boxes.empty()) return Refuse(error, where + " has no boxes");
        // The threshold is a whole percentage with both ends allowed: 1 and 100 pass, 0 and 101
        // are refused.
        if (level.threshold < 1 || level.threshold > 100)
            return Refuse(error, where + ": the threshold lies from 1 to 100 percent");
    }
    return levels;
}

std::optional<std::vector<Builder::TargetsLevel>> Builder::TargetsFromJson(const nlohmann::json& document,
                                                                           std::string& error) {
    // A level describes its targets in two lists: kinds say what a target is, anchor sets say
    // where it can appear. Only the type links them, which is why the checks below compare the
    // types of both lists.
    std::vector<TargetsLevel> levels;
    const auto tiers = TierNames();
    ConfigReader reader(document, "Targets", error);
    reader.List<TargetsLevel>("levels", levels, [&tiers](ConfigReader& level, TargetsLevel& entry) {
        level.Enum("tier", tiers, entry.tier)
            .Float("roundDuration", entry.roundDuration)
            .Text("missedText", entry.missedText)
            .List<engine::Vector3>("spots", entry.spots, ReadPoint)
            .List<TargetKind>("kinds", entry.kinds,
                              [](ConfigReader& kind, TargetKind& k) {
                                  // The radius is kept beside the definition, not in it, because
                                  // it only shapes the template that BuildTargets makes.
                                  kind.Enum("type", TypeNames(), k.definition.type)
                                      .Int("score", k.definition.score)
                                      .Text("name", k.definition.name)
                                      .Int("maxTargetsOfType", k.definition.maxTargetsOfType)
                                      .Int("maxTotalTargets", k.definition.maxTotalTargets)
                                      .Int("waitTimeAfterDespawnInMs", k.definition.waitTimeAfterDespawnInMs)
                                      .Float("radius", k.radius);
                              })
            .List<AnchorSet>("anchorSets", entry.anchorSets, [](ConfigReader& set, AnchorSet& s) {
                set.Enum("type", TypeNames(), s.type)
                    .List<Anchor>("anchors", s.anchors, [](ConfigReader& anchor, Anchor& a) {
                        anchor.Vector3("position", a.position)
                            .Float("speed", a.speed)
                            .List<engine::Vector3>("path", a.path, ReadPoint);
                    });
            });
    });
    if (!reader.Finish()) return std::nullopt;
    if (levels.empty()) return Refuse(error, "Targets.levels: no level");
    for (const TargetsLevel& level : levels) {
        const std::string where = "Targets.levels: " + NameOf(level.tier);
        if (level.spots.empty()) return Refuse(error, where + " has no kick spots");
        if (level.kinds.empty()) return Refuse(error, where + " has no target kinds");
        // Types seen so far in each list. The second member of insert's result is false when the
        // type was already present, which is how a duplicate is found.
        std::set<TargetType> kinds, sets;
        for (const TargetKind& kind : level.kinds)
            if (!kinds.insert(kind.definition.type).second)
                return Refuse(error, where + " defines " + NameOf(kind.definition.type) + " twice");
        for (const AnchorSet& set : level.anchorSets) {
            if (!sets.insert(set.type).second)
                return Refuse(error, where + " has two anchor sets of " + NameOf(set.type));
            if (set.anchors.empty())
                return Refuse(error, where + ": the " + NameOf(set.type) + " set has no anchors");
        }
        // Runs after both sets are complete, so the order of the lists in the JSON does not
        // matter. The check goes one way: kinds Common and Corner with anchors for Common alone
        // are refused because of Corner, while an anchor set whose type has no kind is accepted
        // and built.
        for (TargetType type : kinds)
            if (!sets.count(type))
                return Refuse(error, where + ": " + NameOf(type) + " targets have no anchors");
        // Written as a negated comparison so that a NaN is refused too: NaN > 0 is false, whereas
        // a test for <= 0 would let it through.
        if (!(level.roundDuration > 0.0f)) return Refuse(error, where + ": the round time must be above 0");
    }
    return levels;
}

std::optional<std::vector<Builder::CurveLevel>> Builder::LoadShippedCurve(std::string& error) {
    // The parser is passed along as the function that turns the document into levels, so the
    // shipped data has to pass the same checks as any other document.
    return ConfigReader::LoadShippedAsset<std::vector<CurveLevel>>(CurvePath, "Curve", error, CurveFromJson);
}

std::optional<std::vector<Builder::PowerLevel>> Builder::LoadShippedPower(std::string& error) {
    return ConfigReader::LoadShippedAsset<std::vector<PowerLevel>>(PowerPath, "Power", error, PowerFromJson);
}

std::optional<std::vector<Builder::TargetsLevel>> Builder::LoadShippedTargets(std::string& error) {
    return ConfigReader::LoadShippedAsset<std::vector<TargetsLevel>>(TargetsPath, "Targets", error,
                                                                     TargetsFromJson);
}

// ---- Building ----

std::shared_ptr<const engine::AnimatorController> Builder::ScoreBoxAnimatorController() {
    // Made on the first call and then shared by all score boxes. It is handed out as const because
    // a change would reach each animator that uses it.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto made = std::make_shared<engine::AnimatorController>("ScoreBox");
        made->AddFloat("StartOffset").AddTrigger("Explode").AddTrigger("Fail");
        return made;
    }();
    return controller;
}

std::shared_ptr<const engine::AnimatorController> Builder::ForceFieldAnimatorController() {
    // Also made once and shared. The trigger names are plain strings, so renaming one here means
    // renaming it wherever the trigger is fired.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto made = std::make_shared<engine::AnimatorController>("ForceField");
        made->AddTrigger("ForceFieldPassed").AddTrigger("ForceFieldDenied");
        return made;
    }();
    return controller;
}

// Creates the tree level, shot, then kick position, walls and hoops, and fills each component's
// references as soon as the object it points to exists. An empty list of levels yields the bare
// root and no records.
std::vector<KickControllerMinigameCurve::MinigameCurveLevelData> Builder::BuildCurve(
    const std::vector<CurveLevel>& levels) {
    // The names have to be registered before the wall layer is looked up by name below.
    MatchLayers::RegisterLayerNames();
    const int hoopLayer = SpecialLayer();
    const int wallLayer = engine::LayerMask::NameToLayer(MatchLayers::WallLayer);
    std::vector<KickControllerMinigameCurve::MinigameCurveLevelData> records;
    GameObject* root = GameObject::Create("CurveLevels");
    for (const CurveLevel& level : levels) {
        GameObject* levelObject = GameObject::Create("Level_" + NameOf(level.tier), root->transform());
        levelObject->SetActive(false);
        auto* element = levelObject->AddComponent<MinigameCurveLevelElement>();
        int index = 0;
        for (const CurveShot& shot : level.shots) {
            // The counter restarts for each level, so the shots are called Shot_0, Shot_1 and so
            // on in document order.
            GameObject* shotObject =
                GameObject::Create("Shot_" + std::to_string(index++), levelObject->transform());
            // Each shot has a switch of its own below the level's, so activating the level does
            // not show its shots yet.
            shotObject->SetActive(false);
            auto* shotElement = shotObject->AddComponent<CurveShotElement>();
            GameObject* kick = GameObject::Create("KickPosition", shotObject->transform());
            // The data holds scene coordinates, so the position is set as such and not as an
            // offset from the parent.
            kick->transform()->SetPosition(shot.kick);
            shotElement->kickPosition = kick->transform();
            // The parent is created even when the shot has no walls, so wallElementsParent is set
            // for every shot.
            GameObject* walls = GameObject::Create("Walls", shotObject->transform());
            for (const Box& box : shot.walls) {
                GameObject* piece = GameObject::Create("WallPiece", walls->transform());
                piece->transform()->SetPosition(box.position);
                piece->SetLayer(wallLayer);
                piece->AddComponent<engine::BoxCollider>()->SetSize(box.size);
                Visual(piece, engine::PrimitiveType::Cube, box.size, engine::Color{0.2f, 0.3f, 0.8f, 1.0f});
            }
            shotElement->wallElementsParent = walls->transform();
            GameObject* hoops = GameObject::Create("Hoops", shotObject->transform());
            for (const Hoop& hoop : shot.hoops) {
                GameObject* hoopObject = GameObject::Create("Hoop", hoops->transform());
                hoopObject->transform()->SetPosition(hoop.position);
                auto* multiplier = hoopObject->AddComponent<MultiplierElement>();
                multiplier->scoreValue = hoop.score;
                // The collider on a child of its own: the hit switches it off without hiding the hoop.
                GameObject* hit = GameObject::Create("Collider", hoopObject->transform());
                // Only the collider child goes on the special layer; the hoop object and its mesh
                // keep theirs.
                hit->SetLayer(hoopLayer);
                auto* sphere = hit->AddComponent<engine::SphereCollider>();
                sphere->SetRadius(hoop.radius);
                // As a trigger the hoop reports the ball without deflecting it.
                sphere->SetIsTrigger(true);
                multiplier->collider = sphere;
                // This object sits between the hoop and its mesh, so an animation can scale the
                // visible part without touching the mesh's own dimensions or the collider beside
                // it.
                GameObject* scale = GameObject::Create("Scale", hoopObject->transform());
                // The width is twice the radius: a radius of 0.6 gives a disc 1.2 across and
                // matches the sphere collider.
                GameObject* mesh = Visual(scale, engine::PrimitiveType::Cylinder,
                                          {hoop.radius * 2.0f, 0.05f, hoop.radius * 2.0f},
                                          engine::Color{1.0f, 0.8f, 0.1f, 1.0f});
                // Tips the cylinder's axis from vertical to the z axis, so the flat face looks
                // along the pitch.
                mesh->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
                multiplier->scaleElement = scale->transform();
                multiplier->meshRenderers.emplace_back(mesh->GetComponent<engine::MeshRenderer>());
            }
            shotElement->multiplierParent = hoops->transform();
            // Appended in document order, so the list index agrees with the number in the shot's
            // name.
            element->curveShotElementsList.emplace_back(shotElement);
        }
        records.push_back({level.tier, element});
    }
    return records;
}

// Builds a level object for each entry with its kick spots and score boxes. The config may be
// null; the levels are then built without kick settings.
std::vector<KickControllerMinigamePower::MinigamePowerLevelData> Builder::BuildPower(
    const std::vector<PowerLevel>& levels, const std::shared_ptr<const ConfigMain>& config) {
    const int boxLayer = SpecialLayer();
    std::vector<KickControllerMinigamePower::MinigamePowerLevelData> records;
    GameObject* root = GameObject::Create("PowerLevels");
    for (const PowerLevel& level : levels) {
        GameObject* levelObject = GameObject::Create("Level_" + NameOf(level.tier), root->transform());
        levelObject->SetActive(false);
        auto* element = levelObject->AddComponent<MinigamePowerLevelElement>();
        // This shared_ptr points at the kick part but shares ownership of the whole ConfigMain, so
        // the part cannot dangle while a level still holds it.
        if (config) element->configKick = std::shared_ptr<const ConfigBallKick>(config, &config->Kick());
        // A percentage that PowerFromJson has kept within 1 to 100; levels made in another way are
        // not checked here.
        element->forceFieldPowerThreshold = level.threshold;
        GameObject* spots = GameObject::Create("KickPositions", levelObject->transform());
        // Each spot becomes a child of one parent, and the level keeps only that parent. The
        // children follow the order of the data.
        for (const engine::Vector3& spot : level.spots)
            GameObject::Create("Spot", spots->transform())->transform()->SetPosition(spot);
        element->kickPositionsParent = spots->transform();
        GameObject* boxes = GameObject::Create("ScoreBoxes", levelObject->transform());
        for (const Box& box : level.boxes) {
            GameObject* boxObject = GameObject::Create("ScoreBox", boxes->transform());
            boxObject->transform()->SetPosition(box.position);
            boxObject->SetLayer(boxLayer);
            auto* collider = boxObject->AddComponent<engine::BoxCollider>();
            collider->SetSize(box.size);
            collider->SetIsTrigger(true);
            auto* score = boxObject->AddComponent<PowerScoreBox>();
            // Every box has its own animator, so boxes can play separately, while the controller
            // behind them is the shared one.
            score->animator = boxObject->AddComponent<engine::Animator>();
            score->animator->SetRuntimeAnimatorController(ScoreBoxAnimatorController());
            score->hitCollider = collider;
            Visual(boxObject, engine::PrimitiveType::Cube, box.size, engine::Color{0.9f, 0.4f, 0.1f, 0.8f});
        }
        element->scoreBoxesParent = boxes->transform();
        records.push_back({level.tier, element});
    }
    return records;
}

// The levels built here contain anchors and definitions but no targets. The targets come from
// templates registered under a key for each tier and type.
std::vector<KickControllerMinigameTargets::MinigameTargetsLevelData> Builder::BuildTargets(
    const std::vector<TargetsLevel>& levels) {
    // The dot and link templates do not depend on a level, so they are registered once, ahead of
    // the loop.
    engine::Templates::Register(kPathDot, [](GameObject& root) {
        root.AddComponent<engine::SpriteRenderer>()->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.8f});
    });
    engine::Templates::Register(kPathLink, [](GameObject& root) {
        root.AddComponent<engine::SpriteRenderer>()->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.5f});
    });
    std::vector<KickControllerMinigameTargets::MinigameTargetsLevelData> records;
    GameObject* root = GameObject::Create("TargetsLevels");
    for (const TargetsLevel& level : levels) {
        GameObject* levelObject = GameObject::Create("Level_" + NameOf(level.tier), root->transform());
        levelObject->SetActive(false);
        auto* element = levelObject->AddComponent<MinigameTargetsLevel>();
        element->missedText = level.missedText;
        element->roundDurationInSeconds = level.roundDuration;
        GameObject* spots = GameObject::Create("KickPositions", levelObject->transform());
        for (const engine::Vector3& spot : level.spots)
            GameObject::Create("Spot", spots->transform())->transform()->SetPosition(spot);
        element->kickPositionsParent = spots->transform();
        for (const TargetKind& kind : level.kinds) {
            // A copy, because the level data is const and the template key still has to be filled
            // in.
            TargetTypeDefinition definition = kind.definition;
            // The tier is part of the key because the same type can differ between levels: Common
            // targets with radius 0.5 in one tier and 0.3 in another need two templates.
            definition.elementPrefab = "MinigameTarget_" + NameOf(level.tier) + "_" + NameOf(definition.type);
            const float radius = kind.radius;
            const engine::Color colour =
                definition.type == TargetType::Center   ? engine::Color{1.0f, 0.2f, 0.2f, 1.0f}
                : definition.type == TargetType::Corner ? engine::Color{0.2f, 0.6f, 1.0f, 1.0f}
                                                        : engine::Color{0.3f, 1.0f, 0.3f, 1.0f};
            // The radius and colour are captured by value, since the function is stored and can
            // run after this loop has ended. The element inside it is the target's component, not
            // the level's component of the same name outside.
            engine::Templates::Register(definition.elementPrefab, [radius, colour](GameObject& target) {
                auto* element = target.AddComponent<TargetElement>();
                // The extent, the scale object and the mesh hang below this object and move with
                // it. The path is attached to the target's root instead, so it stays in place
                // while the target travels.
                GameObject* moving = GameObject::Create("Movement", target.transform());
                element->movementRoot = moving->transform();
                GameObject* extent = GameObject::Create("Extent", moving->transform());
                // Marks the target's edge on the x axis. With a radius of 0.5 it lies 0.5 from the
                // centre, and the disc below is 1.0 across, so the marker and the visible rim
                // agree.
                extent->transform()->SetLocalPosition({radius, 0.0f, 0.0f});
                element->targetExtents.emplace_back(extent->transform());
                GameObject* scale = GameObject::Create("Scale", moving->transform());
                element->scaleElement = scale->transform();
                GameObject* mesh = Visual(scale, engine::PrimitiveType::Cylinder,
                                          {radius * 2.0f, 0.05f, radius * 2.0f}, colour);
                mesh->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
                element->meshRenderers.emplace_back(mesh->GetComponent<engine::MeshRenderer>());
                GameObject* path = GameObject::Create("Path", target.transform());
                element->trajectoryContainer = path->transform();
                element->trajectoryPointPrefab = kPathDot;
                element->trajectoryLinkPrefab = kPathLink;
            });
            // Stored only after the key is set, so the level's definition names the template just
            // registered.
            element->targetDefinitions.push_back(definition);
        }
        // Every set gets a container of its own. The type is stored on the set and again on each
        // anchor in it.
        for (const AnchorSet& set : level.anchorSets) {
            GameObject* container =
                GameObject::Create("Anchors_" + NameOf(set.type), levelObject->transform());
            for (const Anchor& anchor : set.anchors) {
                GameObject* anchorObject = GameObject::Create("Anchor", container->transform());
                anchorObject->transform()->SetPosition(anchor.position);
                auto* spawnAnchor = anchorObject->AddComponent<TargetAnchor>();
                spawnAnchor->type = set.type;
                spawnAnchor->speed = anchor.speed;
                // The corners are scene coordinates, not offsets: an anchor at (0, 1, 30) with the
                // corner (2, 1, 30) gets a point 2 to its side. An anchor without a path keeps an
                // empty list of movement points.
                for (const engine::Vector3& corner : anchor.path) {
                    GameObject* point = GameObject::Create("PathPoint", anchorObject->transform());
                    point->transform()->SetPosition(corner);
                    spawnAnchor->movementPoints.emplace_back(point->transform());
                }
            }
            element->spawnAnchorSets.push_back({set.type, container->transform()});
        }
        // The spawner and the level refer to each other, so both links are set here. As a child of
        // the level object, the spawner is switched on and off with it.
        GameObject* spawnerObject = GameObject::Create("Spawner", levelObject->transform());
        auto* spawner = spawnerObject->AddComponent<MinigameTargetsSpawner>();
        spawner->level = element;
        element->targetSpawner = spawner;
        records.push_back({level.tier, element});
    }
    return records;
}
