#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "online/models/ArenaRecords.h"

// The banner of one arena on the career ladder: its level and the points it starts at.
class CareerUIPanelArenaImage : public engine::Behaviour {
public:
    static constexpr float fixedHeight = 750.0f;

    // Scene data.
    engine::Ref<engine::GameObject> minRatingContainer;
    engine::Ref<engine::Label> minRatingLabel;
    engine::Ref<engine::Label> arenaName;
    engine::Ref<engine::Label> arenaStadiumName;

    float GetHeight() const { return fixedHeight; }
    void LoadMilestone(const Online::Server::Models::CareerMilestoneDefinition& definition, float y);
};
