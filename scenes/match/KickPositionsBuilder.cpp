/*
 * Reads the sets of kick spots from JSON and builds them as nodes under a KickPositionController.
 * FromJson checks the document alone, CheckLayouts checks its wall layout names against the loaded
 * containers, and LoadShipped runs both. Build then makes one holder per set and places four nodes
 * per spot: ball, wall, and the keeper with and without a wall. Only distance and angle are stored
 * for a spot; the other places are derived from the ball's position and the goal centre.
 */
#include "scenes/match/KickPositionsBuilder.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "match/config/ConfigReader.h"
#include "match/field/DistanceFromGoalReporter.h"
#include "match/field/DistanceFromGoalSimple.h"
#include "match/field/PositionPair.h"
#include "match/field/PositionPairHolder.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// FromJson demands exactly one set for each of these. A new role needs an entry here and a branch
// in Build, whose final else would otherwise store it as the curve minigame's positions.
const std::set<std::string, std::less<>> kRoles = {"intro", "tournament", "allSpots", "curveMinigame"};

constexpr float kCentralSpot = 1.0f;  // metres either side of the middle

void ReadDifference(ConfigReader& reader, const char* key,
                    KickPositionController::DifferenceParameters& out) {
    reader.Object(key, [&out](ConfigReader& level) {
        level.Int("angle", out.angleDifference).Int("distance", out.distanceDifference);
    });
}

// The four nodes of a spot placed from its distance and angle.
void PlaceSpot(const PositionPair& pair, const KickPositionsBuilder::Spot& spot,
               const KickPositionsBuilder::Data& data, engine::Transform* goalCenter) {
    auto* polar = pair.KickPosition()->gameObject()->AddComponent<DistanceFromGoalSimple>();
    polar->configurationOption = DistanceFromGoalSimple::DistanceConfigurationOption::UsePolarCoordinates;
    polar->goalCenter = goalCenter;
    polar->distance = spot.distance;
    polar->angle = spot.angle;
    // Places the ball's node from the distance and angle just set. It has to run before the
    // position is read below, since the wall and the keeper are derived from it.
    polar->Refresh();

    const Vector3 goal = goalCenter->position();
    const Vector3 ball = pair.KickPosition()->position();
    const Vector3 ground{ball.x, 0.0f, ball.z};
    // The limit itself is not central: with the goal at x 0, a ball at 0.99 is central and one at
    // 1 is not.
    const bool central = std::fabs(ball.x - goal.x) < kCentralSpot;
    const float side = ball.x < goal.x ? -1.0f : 1.0f;
    // The wall stands on the line from the ball to a point on the ball's own side of the goal, or
    // to the middle for a central spot. With the goal at (0, 0, 30), the ball at (-15, 0, 14),
    // wallAimAtPost 3 and wallDistance 10, the line heads for (-3, 0, 30), its direction is (0.6,
    // 0, 0.8) and the wall lands at (-9, 0, 22).
    const Vector3 lineUp{central ? goal.x : goal.x + side * data.wallAimAtPost, 0.0f, goal.z};
    pair.WallPosition()->SetPosition(ground + (lineUp - ground).normalized() * data.wallDistance);

    // Steps from the goal centre towards the ball: for a goal at z 30, a ball straight ahead at z
    // 10 and keeperOffLine 1, the keeper stands at z 29.
    const Vector3 keeper =
        Vector3{goal.x, 0.02f, goal.z} +
        (Vector3{ground.x, 0.0f, ground.z} - Vector3{goal.x, 0.0f, goal.z}).normalized() * data.keeperOffLine;
    pair.KeeperPosition()->SetPosition(keeper);
    // The wall takes the ball's side, so the keeper moves to the other: a ball to the left (side
    // -1) gives a shift towards +x.
    const float shift = central ? 0.0f : -side * data.keeperWallShift;
    pair.KeeperPositionWallMode()->SetPosition(keeper + Vector3{shift, 0.0f, 0.0f});
}

}  // namespace

// The pointer refers into `sets` and holds as long as that vector is left unchanged; null when no
// set has the role.
const KickPositionsBuilder::SpotSet* KickPositionsBuilder::Data::Set(std::string_view role) const {
    for (const SpotSet& set : sets)
        if (set.role == role) return &set;
    return nullptr;
}

std::optional<KickPositionsBuilder::Data> KickPositionsBuilder::FromJson(const nlohmann::json& document,
                                                                         std::string& error) {
    Data data;
    ConfigReader reader(document, "KickPositions", error);
    reader.Float("wallDistance", data.wallDistance)
        .Float("wallAimAtPost", data.wallAimAtPost)
        .Float("keeperOffLine", data.keeperOffLine)
        .Float("keeperWallShift", data.keeperWallShift)
        .Object("difference",
                [&data](ConfigReader& levels) {
                    ReadDifference(levels, "major", data.major);
                    ReadDifference(levels, "medium", data.medium);
                    ReadDifference(levels, "minor", data.minor);
                })
        .List<SpotSet>("sets", data.sets, [](ConfigReader& set, SpotSet& entry) {
            set.Text("role", entry.role)
                .Text("name", entry.name)
                .Text("wallLayouts", entry.wallLayouts)
                .Int("minRoundsWithWall", entry.minRoundsWithWall)
                .Int("maxRoundsWithWall", entry.maxRoundsWithWall)
                .List<Spot>("spots", entry.spots, [](ConfigReader& spot, Spot& at) {
                    spot.Float("distance", at.distance).Float("angle", at.angle);
                });
        });
    if (!reader.Finish()) return std::nullopt;
    std::set<std::string> seen;
    for (const SpotSet& set : data.sets) {
        // An unknown role is refused before it can enter `seen`. The set therefore holds known
        // roles alone, and comparing the sizes below is enough to prove that none is absent.
        if (!kRoles.contains(set.role) || !seen.insert(set.role).second) {
            error = "KickPositions.sets: the role \"" + set.role + "\" is unknown or given twice";
            return std::nullopt;
        }
        if (set.spots.empty()) {
            error = "KickPositions.sets: " + set.role + " has no spot";
            return std::nullopt;
        }
        // At distance 0 the ball would lie on the goal centre, leaving no direction in which to
        // put the keeper.
        for (const Spot& spot : set.spots)
            if (!(spot.distance > 0.0f)) {
                error = "KickPositions.sets: " + set.role + " has a spot without distance";
                return std::nullopt;
            }
    }
    if (seen.size() != kRoles.size()) {
        error = "KickPositions.sets: every role (intro, tournament, allSpots, curveMinigame) needs a set";
        return std::nullopt;
    }
    return data;
}

// Kept apart from FromJson because it needs the loaded containers. Returns the first unresolved
// name's message, or an empty string.
std::string KickPositionsBuilder::CheckLayouts(const Data& data,
                                               const WallLayoutsContainer::List& containers) {
    for (const SpotSet& set : data.sets)
        if (!WallLayoutsContainer::Find(containers, set.wallLayouts))
            return "KickPositions.sets: " + set.role + " names the wall layouts \"" + set.wallLayouts +
                   "\", which do not exist";
    return {};
}

std::optional<KickPositionsBuilder::Data> KickPositionsBuilder::LoadShipped(
    WallLayoutsContainer::List& containers, std::string& error) {
    std::optional<WallLayoutsContainer::List> layouts = WallLayoutsContainer::LoadShipped(error);
    if (!layouts) return std::nullopt;
    std::optional<Data> data = ConfigReader::LoadShippedAsset<Data>(DefaultPath, "KickPositions", error,
                                                                    &KickPositionsBuilder::FromJson);
    if (!data) return std::nullopt;
    error = CheckLayouts(*data, *layouts);
    if (!error.empty()) {
        engine::Log::Error("KickPositions refused: " + error);
        return std::nullopt;
    }
    // The caller's list is replaced after all checks have passed; on any failure above it keeps
    // its old contents.
    containers = std::move(*layouts);
    return data;
}

KickPositionController* KickPositionsBuilder::Build(const Data& data,
                                                    const WallLayoutsContainer::List& containers,
                                                    engine::Transform* goalCenter) {
    GameObject* root = GameObject::Create("KickPositions");
    root->SetActive(false);
    auto* controller = root->AddComponent<KickPositionController>();
    controller->goalCenter = goalCenter;
    controller->wallLayoutsContainers = containers;
    controller->majorDifference = data.major;
    controller->mediumDifference = data.medium;
    controller->minorDifference = data.minor;
    for (const SpotSet& set : data.sets) {
        GameObject* holderObject = GameObject::Create(set.name, root->transform());
        auto* holder = holderObject->AddComponent<PositionPairHolder>();
        holder->layoutsContainer = WallLayoutsContainer::Find(containers, set.wallLayouts);
        // Without a goal centre the holders are still created and handed to the controller, but
        // they contain no spots.
        if (goalCenter != nullptr) {
            for (const Spot& spot : set.spots) {
                GameObject* spotObject = GameObject::Create("position_pair", holderObject->transform());
                PositionPair pair = PositionPair::CreatePositionPair(spotObject, goalCenter);
                PlaceSpot(pair, spot, data, goalCenter);
                // Comes after PlaceSpot so that the reporter receives the pair with its nodes
                // already in place.
                spotObject->GetComponent<DistanceFromGoalReporter>()->LoadFromPositionPair(goalCenter, pair);
                holder->InsertNewPosition(pair);
            }
        } else {
            engine::Log::Error("KickPositionsBuilder: no goal centre to place the spots from");
        }
        KickPositionController::ArenaPositionsData positions{holder, set.minRoundsWithWall,
                                                             set.maxRoundsWithWall};
        if (set.role == "intro")
            controller->introPositionData = positions;
        else if (set.role == "tournament")
            controller->tournamentPositionData = positions;
        else if (set.role == "allSpots")
            controller->allPositionsModel = positions;
        else
            controller->minigameCurvePositions = positions;
    }
    root->SetActive(true);
    return controller;
}
