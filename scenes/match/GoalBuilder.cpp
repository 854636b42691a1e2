/*
 * Reads the goal's JSON description, checks it and builds the goal's colliders, triggers and
 * aiming anchors from it. FromJson fills Data and passes it to Validate, and Build then places
 * each goal variant, the touch limits and the anchor grid around one shared centre. In that local
 * space x runs across the goal, y goes up and positive z leads behind the line into the net. The
 * Gates root stays inactive until the controller's lists are complete. BuildPitch is independent
 * and makes only the ground.
 */
#include "scenes/match/GoalBuilder.h"

#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "frame/spine/ContentPaths.h"
#include "match/MatchLayers.h"
#include "match/ball/NetClothReference.h"
#include "match/ball/NetCollision.h"
#include "match/config/ConfigReader.h"
#include "match/field/AfterLineTrigger.h"
#include "match/field/GateSizeVariant.h"
#include "match/field/GateVariant.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// The texts the document may use for a quadrant; a new enum value needs a row here before an
// anchor can name it.
const std::vector<std::pair<AnchorType::Quadrant, std::string_view>> kQuadrants = {
    {AnchorType::Quadrant::Left, "Left"},
    {AnchorType::Quadrant::Right, "Right"},
    {AnchorType::Quadrant::Center, "Center"}};

void ReadVariant(ConfigReader& reader, GoalBuilder::Variant& variant) {
    reader.Text("name", variant.name)
        .Float("width", variant.width)
        .Float("height", variant.height)
        .Float("postRadius", variant.postRadius)
        .Float("netDepth", variant.netDepth)
        .Float("netForce", variant.netForce)
        .Float("ballRadius", variant.ballRadius);
}

void ReadAnchor(ConfigReader& reader, GoalBuilder::AnchorEntry& anchor) {
    reader.Int("column", anchor.column).Int("row", anchor.row).Float("x", anchor.x).Float("y", anchor.y);
    // The type is optional, so the tag is read into a local first and assigned as a whole. An
    // anchor without one keeps an empty type, and Build then adds no AnchorType to it.
    reader.Object("type", [&anchor](ConfigReader& tag) {
        GoalBuilder::AnchorTag read;
        tag.Int("scoreRating", read.scoreRating)
            .Int("wallRating", read.wallRating)
            .Enum("quadrant", kQuadrants, read.quadrant);
        anchor.type = read;
    });
}

// Returns the first problem found as a message, or an empty string when the data can be used.
// FromJson relies on that empty string to mean success.
std::string Validate(const GoalBuilder::Data& data) {
    if (data.variants.empty()) return "Goal.variants: no goal";
    // The negated comparison refuses NaN as well as 0 and negative sizes.
    for (const GoalBuilder::Variant& v : data.variants)
        if (!(v.width > 0.0f) || !(v.height > 0.0f))
            return "Goal.variants: " + v.name + " needs a width and a height";
    std::set<std::pair<int, int>> cells;
    for (const GoalBuilder::AnchorEntry& a : data.anchors) {
        // The insert fails when the pair is already in the set, so a second anchor at column 3,
        // row 2 is reported as "cell 3,2 given twice". The same column with another row is fine.
        if (!cells.insert({a.column, a.row}).second)
            return "Goal.anchors: cell " + std::to_string(a.column) + "," + std::to_string(a.row) +
                   " given twice";
        // Both ends are allowed: 0 and 10 pass, -1 and 11 do not. Anchors without a type have no
        // ratings to check.
        if (a.type && (a.type->scoreRating < 0 || a.type->scoreRating > 10 || a.type->wallRating < 0 ||
                       a.type->wallRating > 10))
            return "Goal.anchors: ratings run from 0 to 10";
    }
    return {};
}

// The position is relative to the parent, so everything below a variant's root is measured from
// the middle of its goal line.
GameObject* Node(const std::string& name, Transform* parent, Vector3 localPosition) {
    GameObject* node = GameObject::Create(name, parent);
    node->transform()->SetLocalPosition(localPosition);
    return node;
}

// One bar of the frame, centred on the given point. Axis 0 lays it along x for the crossbar and
// axis 1 stands it along y for a post. The tag lets contact code recognise the frame.
engine::CapsuleCollider* Bar(const std::string& name, Transform* parent, Vector3 at, float radius,
                             float length, int axis) {
    GameObject* bar = Node(name, parent, at);
    bar->SetTag("Gates");
    auto* capsule = bar->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(radius);
    capsule->SetHeight(length);
    capsule->SetDirection(axis);
    return capsule;
}

// With trigger set, the box only reports overlaps; otherwise it is solid and stops the ball.
engine::BoxCollider* Box(const std::string& name, Transform* parent, Vector3 at, Vector3 size, bool trigger) {
    GameObject* box = Node(name, parent, at);
    auto* collider = box->AddComponent<engine::BoxCollider>();
    collider->SetSize(size);
    collider->SetIsTrigger(trigger);
    return collider;
}

GateVariant* BuildVariant(const GoalBuilder::Variant& v, Transform* parent, Vector3 center,
                          Vector3 aimSurface) {
    GameObject* root = Node(v.name, parent, center);
    root->AddComponent<GateSizeVariant>();
    auto* variant = root->AddComponent<GateVariant>();
    const float halfWidth = v.width / 2.0f;
    const float r = v.postRadius;

    GameObject* line = Node("GoalLine", root->transform(), {});
    auto* trigger = line->AddComponent<AfterLineTrigger>();
    trigger->ballRadius = v.ballRadius;
    // The limits mark the opening itself, without the posts: a goal 7 wide and 2.4 high has its
    // sides at -3.5 and 3.5 and its top at 2.4.
    trigger->center = Node("Center", line->transform(), {})->transform();
    trigger->topLimit = Node("TopLimit", line->transform(), {0.0f, v.height, 0.0f})->transform();
    trigger->leftLimit = Node("LeftLimit", line->transform(), {-halfWidth, 0.0f, 0.0f})->transform();
    trigger->rightLimit = Node("RightLimit", line->transform(), {halfWidth, 0.0f, 0.0f})->transform();
    variant->afterLineTrigger = trigger;

    // The frame: the posts' inner sides and the crossbar's underside are the goal line's limits.
    const float postHeight = v.height + 2.0f * r;
    // Each post's centre is one radius outside the opening. With a width of 7, a height of 2.4 and
    // a radius of 0.06, it stands at 3.56, so its inner side is at 3.5, and it is 2.52 high, level
    // with the crossbar's upper side.
    Bar("PostLeft", root->transform(), {-halfWidth - r, postHeight / 2.0f, 0.0f}, r, postHeight, 1);
    Bar("PostRight", root->transform(), {halfWidth + r, postHeight / 2.0f, 0.0f}, r, postHeight, 1);
    // The four extra radii carry the bar to the posts' outer sides: in the same example it is 7.24
    // long and ends at 3.62 on either side.
    Bar("Crossbar", root->transform(), {0.0f, v.height + r, 0.0f}, r, v.width + 4.0f * r, 0);

    // The net: a trigger filling the goal behind the line (the ball "in the net"), and its surfaces, which
    // hold a free ball in the goal.
    GameObject* net = Node("Net", root->transform(), {});
    net->AddComponent<NetClothReference>();
    // The trigger starts one ball diameter behind the line, so a ball first touches it when its
    // centre is one radius past the line and the whole ball is over.
    const float netStart = 2.0f * v.ballRadius;
    // The net must be deeper than a ball diameter for this to be positive. With a depth of 2 and a
    // ball radius of 0.11, the box starts at 0.22, is 1.78 long, is centred at 1.11 and ends at
    // the back net.
    const float netLength = v.netDepth - netStart;
    engine::BoxCollider* inside =
        Box("NetTrigger", net->transform(), {0.0f, v.height / 2.0f, netStart + netLength / 2.0f},
            {v.width, v.height, netLength}, true);
    inside->gameObject()->SetTag("Net");
    // Only the trigger carries the net's force; the solid surfaces below have no NetCollision.
    inside->gameObject()->AddComponent<NetCollision>()->RBForce = v.netForce;
    const float skin = 0.1f;
    // The surfaces lie outside the net's volume: with a depth of 2 the back one is centred at 2.05
    // and its inner face is at 2. It is wider by a skin on each side to close the corners behind
    // the side surfaces.
    Box("NetBack", net->transform(), {0.0f, v.height / 2.0f, v.netDepth + skin / 2.0f},
        {v.width + 2.0f * skin, v.height, skin}, false);
    Box("NetLeft", net->transform(), {-halfWidth - skin / 2.0f, v.height / 2.0f, v.netDepth / 2.0f},
        {skin, v.height, v.netDepth}, false);
    Box("NetRight", net->transform(), {halfWidth + skin / 2.0f, v.height / 2.0f, v.netDepth / 2.0f},
        {skin, v.height, v.netDepth}, false);
    Box("NetTop", net->transform(), {0.0f, v.height + skin / 2.0f, v.netDepth / 2.0f},
        {v.width, skin, v.netDepth}, false);
    // The names must match the four boxes created above, since each is looked up by name and used
    // at once.
    for (const char* name : {"NetBack", "NetLeft", "NetRight", "NetTop"})
        net->transform()->Find(name)->gameObject()->SetTag("Net");

    // What a drawn line aims at: a thin trigger on the goal plane, wider and higher than the goal.
    engine::BoxCollider* aim =
        Box("AimSurface", root->transform(), {0.0f, aimSurface.y / 2.0f, 0.0f}, aimSurface, true);
    // The layer lets a ray cast look for this surface alone and pass over posts and net. The
    // lookup by name depends on Build having registered the layer names first.
    aim->gameObject()->SetLayer(engine::LayerMask::NameToLayer(MatchLayers::GoalAimSurface));
    return variant;
}

}  // namespace

std::optional<GoalBuilder::Data> GoalBuilder::FromJson(const nlohmann::json& document, std::string& error) {
    error.clear();
    Data data;
    ConfigReader reader(document, "Goal", error);
    reader.Vector3("center", data.center)
        .List<Variant>("variants", data.variants, [](ConfigReader& r, Variant& v) { ReadVariant(r, v); })
        .Vector3("aimSurface", data.aimSurface)
        .Object("touchLimits",
                [&data](ConfigReader& r) {
                    r.Float("left", data.touchLimits.left)
                        .Float("right", data.touchLimits.right)
                        .Float("top", data.touchLimits.top)
                        .Float("bottom", data.touchLimits.bottom);
                })
        .Float("distToAnchorTreshold", data.distToAnchorTreshold);
    reader.List<AnchorEntry>("anchors", data.anchors,
                             [](ConfigReader& r, AnchorEntry& a) { ReadAnchor(r, a); });
    // Validate runs only on a document that was read without errors, so its message cannot replace
    // the reader's.
    if (!reader.Finish()) return std::nullopt;
    error = Validate(data);
    if (!error.empty()) return std::nullopt;
    return data;
}

std::optional<GoalBuilder::Data> GoalBuilder::LoadShipped(std::string& error) {
    // The refusal is logged here rather than in FromJson, so a caller parsing its own document
    // gets just the error text.
    std::optional<Data> data =
        ConfigReader::LoadAsset<Data>(ContentPaths::Resolve(DefaultPath), error, &GoalBuilder::FromJson);
    if (!data) engine::Log::Error("Goal refused: " + error);
    return data;
}

GatesController* GoalBuilder::Build(const Data& data) {
    // Must come before the variants are built, because BuildVariant looks up the aim surface's
    // layer by name.
    MatchLayers::RegisterLayerNames();
    GameObject* root = GameObject::Create("Gates");
    // Awake waits until the scene data is in place.
    root->SetActive(false);
    auto* gates = root->AddComponent<GatesController>();
    gates->distToAnchorTreshold = data.distToAnchorTreshold;
    // All variants share the same centre and therefore stand in the same place; the list keeps
    // them in the document's order.
    for (const Variant& variant : data.variants)
        gates->availableGateVariantsList.emplace_back(
            BuildVariant(variant, root->transform(), data.center, data.aimSurface));

    const TouchLimits& limits = data.touchLimits;
    GameObject* touch = Node("TouchLimits", root->transform(), data.center);
    // The limits are offsets from the goal's centre and keep their sign: unlike the goal line's
    // left limit, this one is not negated here, so a limit on the left side is negative in the
    // data.
    gates->TouchLeftLimit =
        Node("TouchLeftLimit", touch->transform(), {limits.left, 0.0f, 0.0f})->transform();
    gates->TouchRightLimit =
        Node("TouchRightLimit", touch->transform(), {limits.right, 0.0f, 0.0f})->transform();
    gates->TouchTopLimit = Node("TouchTopLimit", touch->transform(), {0.0f, limits.top, 0.0f})->transform();
    gates->TouchBottomLimit =
        Node("TouchBottomLimit", touch->transform(), {0.0f, limits.bottom, 0.0f})->transform();

    GameObject* grid = Node("Anchors", root->transform(), data.center);
    for (const AnchorEntry& entry : data.anchors) {
        // The name carries the cell, such as Anchor_3_2 for column 3 and row 2. A z of 0 puts each
        // anchor on the goal plane.
        GameObject* node = Node("Anchor_" + std::to_string(entry.column) + "_" + std::to_string(entry.row),
                                grid->transform(), {entry.x, entry.y, 0.0f});
        if (entry.type) {
            auto* type = node->AddComponent<AnchorType>();
            type->scoreRating = entry.type->scoreRating;
            type->wallRating = entry.type->wallRating;
            type->quadrant = entry.type->quadrant;
        }
        // The cell is stored beside the transform, so an anchor can be found by column and row
        // without parsing its name. Validate has already refused repeated cells in data that came
        // through FromJson.
        gates->anchors.push_back({node->transform(), {entry.column, entry.row}});
    }
    root->SetActive(true);
    return gates;
}

// The ground has no parent and stays at its default position, so moving the goal's centre in the
// data does not move the pitch.
GameObject* GoalBuilder::BuildPitch() {
    GameObject* ground = GameObject::Create("Pitch");
    ground->SetTag("FootballPitch");
    ground->AddComponent<engine::PlaneCollider>();
    return ground;
}
