#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "match/field/WallLayoutData.h"
#include "match/shot/IWallController.h"
#include "online/models/GameModeType.h"

class KickEventData;
class KickPositionController;
class PositionPair;

// The defensive wall. It decides once per match which rounds have a wall; on each turn of a wall round it
// stands the wall on the spot's wall node facing the ball and shows the elements of a wall size that falls
// as the kick moves away from the goal or out to the side. Which of them stand is drawn from the wall
// layouts once per round, so both kicks of a round face the same wall. Main thread only.
class WallController : public engine::Behaviour, public IWallController {
public:
    using GameModeType = Online::Server::Models::GameModeType;

    // The element objects of one wall size.
    struct WallLayout {
        std::vector<engine::Ref<engine::GameObject>> elements;
        const std::vector<engine::Ref<engine::GameObject>>& Elements() const { return elements; }
    };

    static constexpr int MaxRegulationRounds = 5;

    // Scene data.
    engine::Ref<KickPositionController> kickPositionController;
    engine::Ref<engine::Transform> wallRoot;
    std::vector<WallLayout> layouts;
    std::vector<engine::Ref<engine::GameObject>> wallElementsAll;
    float MinWallDistance = 14.0f;    // metres
    float ReduceDistanceStep = 2.0f;  // metres
    float ReduceAngleStep = 15.0f;    // degrees
    int introWallRound = 3;
    int introLayout = 2;

    // State of the match.
    bool IsWallAllowedDuringMatch = false;
    GameModeType gameMode{};
    std::vector<int> RoundsWithWall;  // 1-based
    bool wallActiveFromSimulation = false;
    int layoutsLimit = 6;
    bool isInitialized = false;
    std::map<int, WallLayoutData::WallLayout> roundSelectedWallLayouts;

    // Fixes the wall rounds of the match (the intro match: its one wall round); called once before the
    // first turn. The maximum is held to the five regulation rounds and the minimum to 0..maximum.
    void AllowWallDuringMatch(bool allow, GameModeType gameModeType) override;
    // True in the shot simulation; otherwise whether the 1-based round has a wall.
    bool IsWallRound(int round) const;

    // The turn's wall, on OnPositionSelected: hidden without a wall position.
    void SetWall(std::shared_ptr<KickEventData> kickEventData);
    // Shows the wall size for a kick and its round's standing pattern.
    void SetWall(float distance, float angle, int roundIndex);
    // The size index for a kick: (sizes - 1) less the distance and angle steps (each rounded half to even),
    // held to 0..layoutsLimit and to the sizes there are.
    int WallSizeIndex(float distance, float angle) const;

    float GetWallPosX() const;
    int GetActiveWallElementsCount() const;
    bool IsWallActive() const;

    // The shot simulation's wall for a spot (a fresh pattern each time), and its removal.
    void SetWallDebug(const PositionPair& spot);
    void DisableDebugWall();

    // The standing patterns per size: of the selected spot set, or in the simulation of the set of all
    // spots; empty without a kick position controller.
    const std::vector<WallLayoutData>& layoutData() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SubscribeOnceInitialized();
    void HideAll();
    // Shows exactly the elements of size `index`.
    void ShowSize(int index);
    // Stands the size's elements by the pattern, over the entries both have.
    void ApplyPattern(int index, const WallLayoutData::WallLayout& pattern);
    // Moves the wall onto the node and turns it to face the ball, upright.
    void PlaceWall(engine::Vector3 wallPosition, engine::Vector3 ballPosition);
    // The goal in play (else the spots' goal node); null in a scene without either.
    const engine::Transform* GoalCenter() const;
    // Distance and unsigned angle of a kick spot from the goal centre.
    std::pair<float, float> MeasureKick(engine::Vector3 kick) const;
    engine::RandomSource& Wall();

    bool subscribed_ = false;
    engine::RandomSource fallbackWall_{0x3a11u};
};
