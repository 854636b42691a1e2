#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "online/models/MatchRecords.h"

class ShotResultMessageContainer;
struct ShotResultData;

// One shot outcome's message, one per side.
struct ShotResultElement {
    Online::Server::Models::ShotResult shotResult{};
    engine::Ref<ShotResultMessageContainer> playerContainer;
    engine::Ref<ShotResultMessageContainer> opponentContainer;
};

// The message that names each shot's outcome; it stays until the next turn is ready.
class InGameScoringFeedback : public engine::Behaviour {
public:
    // Scene data: one element per outcome.
    std::vector<ShotResultElement> shotResultElements;

    // The text id of an outcome; a keeper's deflection reads by where the shot crossed the goal plane.
    static std::string ResultTextId(Online::Server::Models::ShotResult result,
                                    engine::Vector3 goalPlanePoint);

    void HideAll();
    void HideResult() { HideAll(); }
    void ShowScoringResult(bool isLocalPlayer, const ShotResultData& resultData);

protected:
    void Awake() override { HideAll(); }

private:
    static void AnimateResult(ShotResultMessageContainer* container);
};
