#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "online/models/TournamentRecords.h"

// One line of a tournament's round list: qualifying or finals, its dates, and its marks.
class TournamentRoundSummary : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Label> name;
    engine::Ref<engine::Label> duration;
    engine::Ref<engine::GameObject> checkmarkIcon;
    engine::Ref<engine::GameObject> notQualifiedTag;
    engine::Ref<engine::GameObject> notQualifiedBg;

    // The marks are only ever switched on (the template has them off).
    void Init(const Online::Server::Models::TournamentRound& round, bool isFinal, bool checkmark,
              bool notQualified);
};
