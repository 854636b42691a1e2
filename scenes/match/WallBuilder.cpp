/*
 * Reads a wall of dummy players from JSON and builds it as a row of elements, each with colliders
 * and two visible bodies. FromJson flattens the lists and turns each size, given as a first
 * element and a count, into a list of element indices. Build creates the elements in the same
 * order and uses those indices to put together the controller's layouts, so the order of elementX
 * links the two halves. The root stays inactive until elements and layouts are complete.
 */
#include "scenes/match/WallBuilder.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "frame/spine/ContentPaths.h"
#include "match/MatchLayers.h"
#include "match/config/ConfigReader.h"
#include "match/config/MatchCurves.h"
#include "match/field/DummyWallBehavior.h"
#include "match/field/KickPositionController.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Shared by the elements and their colliders, so a hit on either can be recognised by the same
// tag.
constexpr const char* kWallTag = "DummyWall";

// This and the next two structs hold list items just while the document is read; FromJson then
// copies them into the plain lists of Data.
struct ElementEntry {
    float x = 0.0f;
};
struct SizeEntry {
    int first = 0;
    int count = 0;
};
struct JumpEntry {
    float height = 0.0f;
};

// The node's origin is the foot of the capsule, not its middle: the centre is raised by half the
// body height. With a height of 1.8 and a node at 0.3, the capsule reaches from 0.3 to 2.1.
GameObject* Collider(const char* name, engine::Transform* parent, float height, const WallBuilder::Data& data,
                     int layer) {
    GameObject* node = GameObject::Create(name, parent);
    node->transform()->SetLocalPosition({0.0f, height, 0.0f});
    node->SetTag(kWallTag);
    node->SetLayer(layer);
    auto* capsule = node->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(data.bodyRadius);
    capsule->SetHeight(data.bodyHeight);
    // Axis 1 is y, so the capsule stands upright; the centre offset below relies on that.
    capsule->SetDirection(1);
    capsule->SetCenter({0.0f, data.bodyHeight * 0.5f, 0.0f});
    return node;
}

// A body that moves by its local height, standing on that point: a capsule with a head on top, as tall
// together as the body's height.
GameObject* Body(const char* name, engine::Transform* parent, const WallBuilder::Data& data,
                 engine::Color color) {
    GameObject* body = GameObject::Create(name, parent);
    // The head's diameter, as a multiple of the body's radius.
    const float head = data.bodyRadius * 1.4f;
    // Subtracting 0.8 of the head lets it sink into the trunk by a fifth. For radius 0.25 and
    // height 1.8 the head is 0.35 and the trunk 1.52, while the head spans 1.45 to 1.8. The lower
    // bound keeps a short trunk at least as tall as it is wide: at height 0.6 it is 0.5 and not
    // 0.32.
    const float trunk = std::max(data.bodyHeight - head * 0.8f, data.bodyRadius * 2.0f);
    const auto part = [&](const char* partName, engine::PrimitiveType shape, float y, engine::Vector3 scale,
                          engine::Color look) {
        GameObject* mesh = GameObject::Create(partName, body->transform());
        mesh->transform()->SetLocalPosition({0.0f, y, 0.0f});
        mesh->transform()->SetLocalScale(scale);
        mesh->AddComponent<engine::MeshFilter>(shape);
        // A new material for each part, so colouring one does not recolour another.
        auto material = std::make_shared<engine::Material>("WallDummy");
        material->SetColor(look);
        mesh->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    };
    // The capsule primitive is 2 units tall and 1 wide, so half the trunk is the right vertical
    // scale: 0.76 gives 1.52. Placing it at half the trunk puts its foot at the body's origin.
    part("Mesh", engine::PrimitiveType::Capsule, trunk * 0.5f,
         {data.bodyRadius * 2.0f, trunk * 0.5f, data.bodyRadius * 2.0f}, color);
    part("Head", engine::PrimitiveType::Sphere, data.bodyHeight - head * 0.5f, {head, head, head},
         data.headColor);
    return body;
}

}  // namespace

// `curves` is what the jumpCurve entry is resolved against. The lists are read into local entries
// and moved to Data only after the reader has accepted the document.
std::optional<WallBuilder::Data> WallBuilder::FromJson(const nlohmann::json& document,
                                                       const MatchCurves& curves, std::string& error) {
    Data d;
    std::vector<ElementEntry> elements;
    std::vector<SizeEntry> sizes;
    std::vector<JumpEntry> jumps;
    std::string color, jumpColor, headColor;
    ConfigReader reader(document, "Wall", error);
    reader.Float("minWallDistance", d.minWallDistance)
        .Float("reduceDistanceStep", d.reduceDistanceStep)
        .Float("reduceAngleStep", d.reduceAngleStep)
        .Int("introWallRound", d.introWallRound)
        .Int("introLayout", d.introLayout)
        .List<ElementEntry>("elements", elements,
                            [](ConfigReader& element, ElementEntry& entry) { element.Float("x", entry.x); })
        .List<SizeEntry>("sizes", sizes,
                         [](ConfigReader& size, SizeEntry& entry) {
                             size.Int("first", entry.first).Int("count", entry.count);
                         })
        .Object(
            "body",
            [&d](ConfigReader& body) { body.Float("radius", d.bodyRadius).Float("height", d.bodyHeight); })
        .List<JumpEntry>("jumpPositions", jumps,
                         [](ConfigReader& jump, JumpEntry& entry) { jump.Float("height", entry.height); })
        .Float("maxTimeToJump", d.maxTimeToJump)
        .Curve("jumpCurve", curves, d.jumpCurve)
        .Text("color", color)
        .Text("jumpColor", jumpColor)
        .Text("headColor", headColor);
    if (!reader.Finish()) return std::nullopt;
    for (const ElementEntry& element : elements) d.elementX.push_back(element.x);
    for (const JumpEntry& jump : jumps) d.jumpHeights.push_back(jump.height);
    for (const SizeEntry& size : sizes) {
        // A size must show at least one element and stay inside the list. With 4 elements, first 1
        // and count 3 is accepted; first 2 and count 3 is refused with "2 to 4 of 4". Build
        // indexes by these values without checking again.
        if (size.count < 1 || size.first < 0 || size.first + size.count > static_cast<int>(elements.size())) {
            error = "Wall.sizes: a size shows elements " + std::to_string(size.first) + " to " +
                    std::to_string(size.first + size.count - 1) + " of " + std::to_string(elements.size());
            return std::nullopt;
        }
        // Expands the range: first 1 and count 3 become 1, 2, 3.
        std::vector<int> shown;
        for (int i = 0; i < size.count; ++i) shown.push_back(size.first + i);
        d.sizes.push_back(std::move(shown));
    }
    // For this and the next two colours, empty text keeps the default from Data.
    if (!color.empty() && !engine::Color::TryParseHtmlString(color, d.color)) {
        error = "Wall.color: expected #RRGGBB or #RRGGBBAA";
        return std::nullopt;
    }
    if (!jumpColor.empty() && !engine::Color::TryParseHtmlString(jumpColor, d.jumpColor)) {
        error = "Wall.jumpColor: expected #RRGGBB or #RRGGBBAA";
        return std::nullopt;
    }
    if (!headColor.empty() && !engine::Color::TryParseHtmlString(headColor, d.headColor)) {
        error = "Wall.headColor: expected #RRGGBB or #RRGGBBAA";
        return std::nullopt;
    }
    // Jump positions are not demanded: without them an element simply has its main collider alone.
    if (d.elementX.empty() || d.sizes.empty()) {
        error = "Wall: the wall needs elements and sizes";
        return std::nullopt;
    }
    // The negated form refuses NaN along with zero and negative numbers.
    if (!(d.reduceDistanceStep > 0.0f) || !(d.reduceAngleStep > 0.0f) || !(d.bodyRadius > 0.0f) ||
        !(d.bodyHeight > 0.0f)) {
        error = "Wall: the steps and the body's radius and height must be above 0";
        return std::nullopt;
    }
    return d;
}

std::optional<WallBuilder::Data> WallBuilder::LoadShipped(std::string& error) {
    return MatchCurves::LoadShippedWithCurves<Data>(DefaultPath, "Wall", error, FromJson);
}

// Expects Data that meets FromJson's rules, above all sizes whose indices exist in elementX.
// `positions` is stored as it is, so it has to outlive the wall's use of it.
WallController* WallBuilder::Build(const Data& data, KickPositionController* positions) {
    // Has to precede the lookup by name on the next line.
    MatchLayers::RegisterLayerNames();
    const int layer = engine::LayerMask::NameToLayer(MatchLayers::WallLayer);
    GameObject* root = GameObject::Create("Wall");
    // Keeps the controller and the dummies from waking before their fields are set; the root is
    // switched on as the last step.
    root->SetActive(false);
    auto* wall = root->AddComponent<WallController>();
    wall->kickPositionController = positions;
    wall->wallRoot = root->transform();
    wall->MinWallDistance = data.minWallDistance;
    wall->ReduceDistanceStep = data.reduceDistanceStep;
    wall->ReduceAngleStep = data.reduceAngleStep;
    wall->introWallRound = data.introWallRound;
    wall->introLayout = data.introLayout;

    for (std::size_t i = 0; i < data.elementX.size(); ++i) {
        GameObject* element = GameObject::Create("WallElement_" + std::to_string(i), root->transform());
        element->SetTag(kWallTag);
        element->transform()->SetLocalPosition({data.elementX[i], 0.0f, 0.0f});
        auto* dummy = element->AddComponent<DummyWallBehavior>();
        // The main collider stands on the ground, and each jump height adds another at that level.
        // They are pushed in the order of jumpHeights, so an index means the same height in both
        // lists.
        dummy->mainCollider = Collider("MainCollider", element->transform(), 0.0f, data, layer);
        for (std::size_t j = 0; j < data.jumpHeights.size(); ++j) {
            const std::string name = "JumpPosition_" + std::to_string(j);
            dummy->jumpPositions.emplace_back(
                Collider(name.c_str(), element->transform(), data.jumpHeights[j], data, layer));
        }
        // Two bodies of the same shape at the same spot, told apart by colour: one for standing,
        // one for the jump.
        dummy->mainVisuals = Body("MainVisual", element->transform(), data, data.color);
        dummy->jumpVisuals = Body("JumpVisual", element->transform(), data, data.jumpColor);
        dummy->jumpCurve = data.jumpCurve;
        dummy->maxTimeToJump = data.maxTimeToJump;
        // Appended once per pass, so position i here is elementX[i]; the layouts below count on
        // it.
        wall->wallElementsAll.emplace_back(element);
    }
    // Layouts refer to the elements and do not copy them, so sizes that overlap, such as 0 to 2
    // and 1 to 3, share the dummies 1 and 2.
    for (const std::vector<int>& size : data.sizes) {
        WallController::WallLayout layout;
        for (int index : size)
            layout.elements.push_back(wall->wallElementsAll[static_cast<std::size_t>(index)]);
        wall->layouts.push_back(std::move(layout));
    }
    root->SetActive(true);
    return wall;
}
