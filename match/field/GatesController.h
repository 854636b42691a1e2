#pragma once

#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"
#include "frame/spine/SceneSingleton.h"
#include "match/field/AfterLineTrigger.h"
#include "match/field/AnchorType.h"
#include "match/field/GateVariant.h"
#include "online/models/MatchRecords.h"

// The goal of the match scene: the goals the scene offers and the one in play, the touch limits every aim
// point is clamped to, and the shooting grid: anchor nodes on the goal mouth with whole-number grid
// coordinates, some tagged with how good a shot at them is. The shot pipeline records which anchor a shot
// was aimed at; the bot picks its targets from the tagged anchors. Main thread only.
class GatesController : public SceneSingleton<GatesController> {
public:
    using AnchorData = Online::Server::Models::AnchorData;

    struct Anchor {
        engine::Ref<engine::Transform> AnchorTransform;
        engine::Vector2Int AnchorCoords;  // x the grid column, y the grid row
    };

    // Scene data.
    std::vector<engine::Ref<GateVariant>> availableGateVariantsList;
    std::vector<Anchor> anchors;
    float distToAnchorTreshold =
        0.65f;  // metres: an aim point closer than this counts as aimed at the anchor
    engine::Ref<engine::Transform> TouchLeftLimit, TouchRightLimit, TouchTopLimit, TouchBottomLimit;

    // Set at creation and by SetGateVariantTrigger.
    engine::Ref<GateVariant> activeGateVariant;
    // The tags of the anchors that have one, in anchor order; built at creation.
    std::vector<engine::Ref<AnchorType>> anchorTypesList;

    // The centre node and the goal-line trigger of the goal in play (null without one).
    engine::Transform* Center() const;
    ::AfterLineTrigger* AfterLineTrigger() const;

    // Shows the given goal and hides the other listed ones; a goal the list lacks changes nothing.
    void SetGateVariantTrigger(GateVariant* variant);

    // The nearest anchor closer than the threshold (the earlier one on a tie), or none.
    const Anchor* GetClosestAnchor(engine::Vector3 destination) const;
    std::optional<engine::Vector2Int> GetAnchorForShootingDestination(engine::Vector3 destination) const;

    // World positions of the tagged anchors on that side with that rating (without or with a wall), in
    // anchor order; possibly none.
    std::vector<engine::Vector3> GetMatchingBotShootingPositions(int scoreRating,
                                                                 AnchorType::Quadrant quadrant) const;
    std::vector<engine::Vector3> GetMatchingBotShootingPositionsWithWall(int scoreRating,
                                                                         AnchorType::Quadrant quadrant) const;

    // The world position of the first anchor with the data's column and row; without one, of an anchor
    // drawn from `random`. Without any anchor (a broken scene) the goal centre, logged.
    engine::Vector3 GetAnchorPos(const AnchorData& anchorData, engine::RandomSource& random) const;
    // The same, drawing from the bot's stream of the match in play (the only caller is the bot); without a
    // match, from a source of fixed seed.
    engine::Vector3 GetAnchorPos(const AnchorData& anchorData) const;

protected:
    void OnAwake() override;

private:
    template <class Rating>
    std::vector<engine::Vector3> MatchingPositions(AnchorType::Quadrant quadrant, Rating rating) const;
    engine::Vector3 FallbackPosition() const;
};
