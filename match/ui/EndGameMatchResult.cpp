/*
 * Fills the end screen's result block and animates its scores. LoadMathchResult shows either the
 * forfeit container or the names and scores, and in the second case starts AnimateScores. Enabling
 * and disabling bring the scores and the dash to scale zero, the state the animation grows from,
 * and disabling also kills a running animation.
 */
#include "match/ui/EndGameMatchResult.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "frame/ui/UiRefs.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/PlayerData.h"

namespace {

engine::Transform* TransformOf(const engine::Ref<engine::Label>& label) {
    engine::Label* l = label.Get();
    return l ? l->transform() : nullptr;
}

}  // namespace

using ui_refs::SetActive;
using ui_refs::SetText;

void EndGameMatchResult::OnEnable() {
    ResetScores();
}

void EndGameMatchResult::OnDisable() {
    ResetScores();
    if (scoreAnimation_.IsActive()) scoreAnimation_.Kill();
    scoreAnimation_ = {};
}

void EndGameMatchResult::ResetScores() {
    for (engine::Transform* t : {TransformOf(leftPlayerScore), TransformOf(rightPlayerScore)})
        if (t) t->SetLocalScale(engine::Vector3::Zero());
    if (engine::GameObject* dash = minusSign.Get()) dash->transform()->SetLocalScale(engine::Vector3::Zero());
}

void EndGameMatchResult::LoadMathchResult(const FreeKicksGameModeData& model) {
    // A forfeit returns before the labels are filled, so names and scores keep their earlier text
    // and no animation starts.
    if (model.IsForfeit()) {
        SetActive(forfeitContainer, true);
        SetActive(defaultContainer, false);
        return;
    }
    SetActive(defaultContainer, true);
    SetActive(forfeitContainer, false);
    SetText(leftPlayerName, model.LocalPlayer() ? model.LocalPlayer()->name : std::string());
    SetText(leftPlayerScore, std::to_string(model.LocalPlayerScore()));
    SetText(rightPlayerName, model.Opponent() ? model.Opponent()->name : std::string());
    SetText(rightPlayerScore, std::to_string(model.OpponentScore()));
    const MatchResultType result = model.GetMatchResultType();
    // A draw takes the left side as winner: at 2:2 the left score grows to 1.25 and the right one
    // to 1.
    AnimateScores(result == MatchResultType::LocalPlayer || result == MatchResultType::Draw);
}

void EndGameMatchResult::AnimateScores(bool leftIsWinner) {
    if (scoreAnimation_.IsActive()) scoreAnimation_.Kill();
    engine::Transform* winner = TransformOf(leftIsWinner ? leftPlayerScore : rightPlayerScore);
    engine::Transform* loser = TransformOf(leftIsWinner ? rightPlayerScore : leftPlayerScore);
    scoreAnimation_ = engine::Tweens::CreateSequence();
    // The tweens are inserted at 0.65 seconds and last 1 second, so they run side by side and the
    // sequence ends at about 1.65. OutBack carries the winner's score past 1.25 before it settles.
    if (winner)
        scoreAnimation_.Insert(
            scoresInsertTime,
            engine::Tweens::Scale(winner, winnserScoreScale, scoresDuration).SetEase(engine::Ease::OutBack));
    if (loser)
        scoreAnimation_.Insert(
            scoresInsertTime,
            engine::Tweens::Scale(loser, 1.0f, scoresDuration).SetEase(engine::Ease::OutCubic));
    if (engine::GameObject* dash = minusSign.Get())
        scoreAnimation_.Insert(scoresInsertTime,
                               engine::Tweens::Scale(dash->transform(), 1.0f, scoresDuration));
    // The callback holds a Ref and looks the component up again rather than capturing this, as the
    // component may be gone by then.
    engine::Ref<EndGameMatchResult> self(this);
    scoreAnimation_.SetTarget(this).OnComplete([self] {
        if (EndGameMatchResult* result = self.Get()) result->scoreAnimation_ = {};
    });
}
