/*
 * Keeps one goal of the scene in play and answers questions about its shooting grid. OnAwake
 * collects the anchor tags and activates the first listed goal; after that, the centre and trigger
 * queries go to activeGateVariant, while the anchor searches read anchors and anchorTypesList,
 * which a change of goal leaves as they are. Bot targets come either from the tags, by side and
 * rating, or from grid coordinates with a random anchor as the substitute.
 */
#include "match/field/GatesController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "match/Initialiser.h"
#include "match/model/GameModeData.h"

void GatesController::OnAwake() {
    anchorTypesList.clear();
    for (const Anchor& anchor : anchors) {
        // Anchors without a node, and those whose node has no tag, are left out, so indexes in
        // this list do not match indexes in anchors.
        if (!anchor.AnchorTransform) continue;
        if (AnchorType* type = anchor.AnchorTransform->GetComponent<AnchorType>())
            anchorTypesList.push_back(type);
    }
    if (!availableGateVariantsList.empty()) SetGateVariantTrigger(availableGateVariantsList.front().Get());
}

engine::Transform* GatesController::Center() const {
    return activeGateVariant ? activeGateVariant->Center() : nullptr;
}

AfterLineTrigger* GatesController::AfterLineTrigger() const {
    return activeGateVariant ? activeGateVariant->AfterLineTrigger() : nullptr;
}

void GatesController::SetGateVariantTrigger(GateVariant* variant) {
    const engine::Ref<GateVariant> wanted(variant);
    // The test comes before anything is hidden, so a rejected goal leaves the current one visible
    // and in play.
    if (variant == nullptr || std::find(availableGateVariantsList.begin(), availableGateVariantsList.end(),
                                        wanted) == availableGateVariantsList.end())
        return;
    for (const engine::Ref<GateVariant>& listed : availableGateVariantsList)
        if (listed) listed->gameObject()->SetActive(listed == wanted);
    activeGateVariant = wanted;
}

// The result points into anchors, so it holds only until that vector is changed.
const GatesController::Anchor* GatesController::GetClosestAnchor(engine::Vector3 destination) const {
    const Anchor* closest = nullptr;
    float closestDistance = 0.0f;
    for (const Anchor& anchor : anchors) {
        if (!anchor.AnchorTransform) continue;
        const float distance = engine::Vector3::Distance(destination, anchor.AnchorTransform->position());
        // With a threshold of 0.65, an anchor at exactly 0.65 is out. Of anchors at 0.5, 0.3 and
        // 0.3, the second replaces the first and the third does not replace the second.
        if (distance >= distToAnchorTreshold) continue;
        if (closest == nullptr || distance < closestDistance) {
            closest = &anchor;
            closestDistance = distance;
        }
    }
    return closest;
}

std::optional<engine::Vector2Int> GatesController::GetAnchorForShootingDestination(
    engine::Vector3 destination) const {
    if (const Anchor* anchor = GetClosestAnchor(destination)) return anchor->AnchorCoords;
    return std::nullopt;
}

// The template body is here and not in the header, so it can be used only from this source file;
// the two public queries below pass it their rating test.
template <class Rating>
std::vector<engine::Vector3> GatesController::MatchingPositions(AnchorType::Quadrant quadrant,
                                                                Rating rating) const {
    std::vector<engine::Vector3> positions;
    for (const engine::Ref<AnchorType>& type : anchorTypesList)
        if (type && type->quadrant == quadrant && rating(*type))
            positions.push_back(type->transform()->position());
    return positions;
}

std::vector<engine::Vector3> GatesController::GetMatchingBotShootingPositions(
    int scoreRating, AnchorType::Quadrant quadrant) const {
    return MatchingPositions(quadrant,
                             [scoreRating](const AnchorType& t) { return t.scoreRating == scoreRating; });
}

std::vector<engine::Vector3> GatesController::GetMatchingBotShootingPositionsWithWall(
    int scoreRating, AnchorType::Quadrant quadrant) const {
    // The rating asked for is compared with wallRating here, so one anchor can rate differently
    // with and without a wall.
    return MatchingPositions(quadrant,
                             [scoreRating](const AnchorType& t) { return t.wallRating == scoreRating; });
}

engine::Vector3 GatesController::GetAnchorPos(const AnchorData& anchorData,
                                              engine::RandomSource& random) const {
    std::vector<const Anchor*> placed;
    for (const Anchor& anchor : anchors) {
        if (!anchor.AnchorTransform) continue;
        if (anchor.AnchorCoords.x == anchorData.Column && anchor.AnchorCoords.y == anchorData.Row)
            return anchor.AnchorTransform->position();
        // This pool is used only when the loop ends without a match; a match returns earlier and
        // takes nothing from the random source.
        placed.push_back(&anchor);
    }
    // An empty pool must leave here, as the draw below would have no valid index.
    if (placed.empty()) return FallbackPosition();
    return placed[static_cast<std::size_t>(random.Range(0, static_cast<int>(placed.size())))]
        ->AnchorTransform->position();
}

engine::Vector3 GatesController::GetAnchorPos(const AnchorData& anchorData) const {
    const Initialiser* initialiser = Initialiser::instance();
    if (initialiser != nullptr && initialiser->gameModeData)
        return GetAnchorPos(anchorData, initialiser->gameModeData->Random().Stream(MatchRandomStream::Bot));
    // No match in play (a scene on its own): a fixed seed keeps the draw repeatable.
    engine::RandomSource fixedDraw(0u);
    // The source is built anew on each call, so the same unmatched coordinates on the same anchors
    // give the same anchor every time.
    return GetAnchorPos(anchorData, fixedDraw);
}

engine::Vector3 GatesController::FallbackPosition() const {
    engine::Log::Error("GatesController: the goal has no anchors; aiming at its centre");
    const engine::Transform* center = Center();
    // Without an active goal or its centre node, the aim point is the world origin.
    return center ? center->position() : engine::Vector3::Zero();
}
