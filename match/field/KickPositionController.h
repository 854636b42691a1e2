#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "match/field/PositionPair.h"
#include "match/field/PositionPairHolder.h"
#include "match/field/WallLayoutData.h"
#include "match/field/WallLayoutsContainer.h"
#include "online/models/ArenaRecords.h"

class GameModeData;

// Hands out the kick spot of every round. Once per match it chooses the spots in play (by game mode; a
// league match keeps the spots within its distance band), with the wall layouts and the number of wall
// rounds, and shuffles them; then each round gets a spot on the other side of the goal and at a clearly
// different angle and distance from the previous one, as far as the spots left allow. The opponent kicks
// from the spot the local player had in the round. Main thread only.
class KickPositionController : public engine::Behaviour {
public:
    using WallAndPositionLayout = Online::Server::Models::WallAndPositionLayout;

    struct DifferenceParameters {
        int angleDifference = 10;    // degrees
        int distanceDifference = 5;  // metres
    };

    // A spot set as the scene holds it.
    struct ArenaPositionsData {
        engine::Ref<PositionPairHolder> positions;
        int defaultMinRoundsWithWallDefault = 2;
        int defaultMaxRoundsWithWall = 5;

        // The holder's spots and its container's layouts; empty without a holder or container.
        const std::vector<PositionPair>& Positions() const;
        const std::vector<WallLayoutData>& LayoutData() const;
        // The holder object's name; empty without a holder.
        std::string Name() const;
        int DefaultMinRoundsWithWallDefault() const { return defaultMinRoundsWithWallDefault; }
        int DefaultMaxRoundsWithWall() const { return defaultMaxRoundsWithWall; }
    };

    // The spot set in use for a match.
    struct ArenaPositionsModel {
        std::vector<PositionPair> Positions;
        std::vector<WallLayoutData> LayoutData;  // one per wall size
        int MinRoundsWithWall = 0;
        int MaxRoundsWithWall = 0;

        static ArenaPositionsModel CreateFromLocalSerializedData(const ArenaPositionsData& data);
        // The spots of `allPositions` from minDistance to maxDistance metres of the goal (both ends in,
        // list order kept), the layouts of the first container named as the league's wallLayoutName (else
        // of the first container) and the league's wall-round numbers.
        static ArenaPositionsModel CreateFromServerModel(const std::vector<PositionPair>& allPositions,
                                                         const WallLayoutsContainer::List& containers,
                                                         const WallAndPositionLayout& serverModel,
                                                         const engine::Transform* goalCenter);
    };

    static constexpr int WallElementsLimit = 5;

    // Scene data.
    engine::Ref<engine::Transform> goalCenter;
    ArenaPositionsData introPositionData;
    ArenaPositionsData tournamentPositionData;
    ArenaPositionsData allPositionsModel;
    ArenaPositionsData minigameCurvePositions;
    WallLayoutsContainer::List wallLayoutsContainers;
    DifferenceParameters majorDifference{10, 5};
    DifferenceParameters mediumDifference{10, 3};
    DifferenceParameters minorDifference{5, 1};

    // State of the match.
    std::optional<ArenaPositionsModel> selectedPositionData;
    std::vector<PositionPair> playedPositionsHistory;
    std::vector<PositionPair> activeMatchPositions;
    std::vector<DifferenceParameters> differenceParameters;

    engine::Transform* GoalCenter() const { return goalCenter.Get(); }
    // Of the selected spot set; empty and 0 before the selection.
    const std::vector<WallLayoutData>& LayoutData() const;
    int MinRoundsWithWall() const {
        return selectedPositionData ? selectedPositionData->MinRoundsWithWall : 0;
    }
    int MaxRoundsWithWall() const {
        return selectedPositionData ? selectedPositionData->MaxRoundsWithWall : 0;
    }
    // The set of all spots, for the shot simulation.
    const std::vector<PositionPair>& DebugPositions() const { return allPositionsModel.Positions(); }
    const std::vector<WallLayoutData>& DebugLayoutData() const { return allPositionsModel.LayoutData(); }
    const std::vector<PositionPair>& IntroPositions() const { return introPositionData.Positions(); }

    // Chooses the spot set of the match the scene plays and shuffles it into the active list, once: later
    // calls do nothing. The start routine calls it once the arena is in and the match model has been handed
    // over; whoever needs the selection earlier (the wall's round draw, the first turn) calls it too.
    void SelectPositions();
    bool PositionsSelected() const { return positionsSelected_; }

    // The spot of the local player's turn; none only when the scene has no spot at all (logged).
    std::optional<PositionPair> GetNextPosition();
    // The last spot handed out; none before the first.
    std::optional<PositionPair> GetLastPosition() const;
    // Spot `index` of the selected set in its own order (the intro match's rounds); an index past the end
    // takes the last spot (logged); none when the set is empty.
    std::optional<PositionPair> GetPositionByIndexForFtue(int index);

    bool ArePositionPairsDifferent(const PositionPair& oldPositionPair, const PositionPair& newPositionPair,
                                   const DifferenceParameters& parameters) const;
    // The same test on measured spots: ball x, angle from the goal (signed) and distance from it.
    struct SpotMeasure {
        float x = 0.0f;
        float angle = 0.0f;
        float distance = 0.0f;
    };
    static bool AreDifferent(const SpotMeasure& oldSpot, const SpotMeasure& newSpot,
                             const DifferenceParameters& parameters);

protected:
    void Start() override;

private:
    engine::Routine WaitForArenaThenSelect();
    // The set for the mode (Algorithm of selection); none for a league without a layout.
    std::optional<ArenaPositionsModel> ModelForMatch(const GameModeData* model) const;
    SpotMeasure Measure(const PositionPair& pair) const;
    engine::RandomSource& Spots();

    bool positionsSelected_ = false;
    engine::RandomSource fallbackSpots_{0x5907u};
};
