#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Label.h"

class FreeKicksGameModeData;

// The result block of both end screens: both names and scores, the winner's score popping larger, or the
// forfeit notice instead of all of it.
class EndGameMatchResult : public engine::Behaviour {
public:
    static constexpr float winnserScoreScale = 1.25f;
    static constexpr float scoresInsertTime = 0.65f;
    static constexpr float scoresDuration = 1.0f;

    // Scene data.
    engine::Ref<engine::Label> leftPlayerName;
    engine::Ref<engine::Label> leftPlayerScore;
    engine::Ref<engine::Label> rightPlayerName;
    engine::Ref<engine::Label> rightPlayerScore;
    engine::Ref<engine::GameObject> minusSign;
    engine::Ref<engine::GameObject> defaultContainer;
    engine::Ref<engine::GameObject> forfeitContainer;

    void ResetScores();
    void LoadMathchResult(const FreeKicksGameModeData& model);
    void AnimateScores(bool leftIsWinner);
    bool IsAnimatingScores() const { return scoreAnimation_.IsActive(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence scoreAnimation_;
};
