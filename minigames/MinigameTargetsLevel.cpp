/*
 * Picks the kick spot for the targets minigame and finds target definitions by type.
 * UpdateKickPosition keeps the chosen spot in KickPosition and its place among the active spots in
 * kickIndex, which the next draw avoids.
 */
#include "minigames/MinigameTargetsLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "match/field/MatchStreams.h"

std::vector<engine::Transform*> MinigameTargetsLevel::KickPositions() const {
    std::vector<engine::Transform*> spots;
    if (const engine::Transform* parent = kickPositionsParent.Get())
        for (engine::Transform* child : parent->children())
            if (child->gameObject()->activeInHierarchy()) spots.push_back(child);
    return spots;
}

void MinigameTargetsLevel::UpdateKickPosition() {
    const std::vector<engine::Transform*> spots = KickPositions();
    if (spots.empty()) {
        engine::Log::Error("MinigameTargetsLevel: the level has no active kick spot");
        return;
    }
    engine::RandomSource& random = MatchStreams::Of(MatchRandomStream::Spots, fallbackSpots_);
    const int count = static_cast<int>(spots.size());
    // Starting at -1, kickIndex rules out no spot on the first draw. The count check stops the
    // redraw from looping forever when there is just one.
    int index = random.Range(0, count);
    while (index == kickIndex && count > 1) index = random.Range(0, count);
    KickPosition = spots[static_cast<std::size_t>(index)];
    kickIndex = index;
}

// The pointer leads into targetDefinitions, which the spawner sorts when enabled, so it should not
// be kept.
const TargetTypeDefinition* MinigameTargetsLevel::DefinitionOf(TargetType type) const {
    for (const TargetTypeDefinition& definition : targetDefinitions)
        if (definition.type == type) return &definition;
    return nullptr;
}
