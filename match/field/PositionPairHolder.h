#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "match/field/PositionPair.h"
#include "match/field/WallLayoutsContainer.h"

// One spot set of the scene: its spots and the wall layouts that go with them.
class PositionPairHolder : public engine::Behaviour {
public:
    std::vector<PositionPair> positions;
    std::shared_ptr<const WallLayoutsContainer> layoutsContainer;

    void InsertNewPosition(const PositionPair& pair);
    // Drops the pairs that lost a node, then adds a pair for every reporter below this object whose kick
    // node no listed pair uses (and whose four nodes are all there).
    void ReloadAllPositionPairs();
};
