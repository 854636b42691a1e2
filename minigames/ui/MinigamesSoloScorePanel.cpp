/*
 * Turns two gameplay callbacks into a score line and a row of shot marks. A score increment adds
 * to roundScore and starts a flash that rereads the total from the model. A shot result judges its
 * mark, then sets roundScore back to zero for the next shot, so the points of a shot must arrive
 * before its result. Init supplies the model and the marks; the callbacks are registered only
 * while the component is enabled.
 */
#include "minigames/ui/MinigamesSoloScorePanel.h"

#include <utility>

#include "engine/core/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/localization/LocalizationManager.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/MinigameGameModeData.h"
#include "match/model/ShotResultData.h"

void MinigamesSoloScorePanel::OnEnable() {
    GameplayCallbacks::OnShotResult.Register<&MinigamesSoloScorePanel::OnShotResult>(this);
    GameplayCallbacks::IncrementMinigameScore.Register<&MinigamesSoloScorePanel::OnScoreIncremented>(this);
}

void MinigamesSoloScorePanel::OnDisable() {
    GameplayCallbacks::OnShotResult.Unregister<&MinigamesSoloScorePanel::OnShotResult>(this);
    GameplayCallbacks::IncrementMinigameScore.Unregister<&MinigamesSoloScorePanel::OnScoreIncremented>(this);
}

void MinigamesSoloScorePanel::Init(std::shared_ptr<GameModeData> model, int shotCount) {
    gameModeData = std::move(model);
    if (engine::Label* name = playerName.Get()) name->SetText(LocalizationManager::Text("HEADER_POINTS"));
    InitShotIndicators(shotCount);
    SetInitialScore(0);
}

// Old marks are destroyed first, so a further Init replaces the row instead of adding to it.
// Without a container or a prefab name the row stays empty, and results are then ignored.
void MinigamesSoloScorePanel::InitShotIndicators(int shotCount) {
    for (const auto& mark : shotIndicators)
        if (MinigameShotIndicator* old = mark.Get()) engine::Destroy(old->gameObject());
    shotIndicators.clear();
    engine::Transform* parent = shotIndicatorContainer.Get();
    if (parent == nullptr || shotIndicatorPrefab.empty()) return;
    for (int i = 0; i < shotCount; ++i) {
        engine::GameObject* go = engine::Templates::Instantiate(shotIndicatorPrefab, parent);
        auto* mark = go ? go->GetComponent<MinigameShotIndicator>() : nullptr;
        if (mark == nullptr) continue;
        // The value rises by 0.15 with each index: the first three are 0.1, 0.25 and 0.4.
        mark->AnimateIn(0.1f + 0.15f * static_cast<float>(i));
        shotIndicators.emplace_back(mark);
    }
}

std::string MinigamesSoloScorePanel::ScoreText() const {
    const auto* model = dynamic_cast<const MinigameGameModeData*>(gameModeData.get());
    if (model == nullptr) return {};
    return std::to_string(model->score) + "/" + std::to_string(model->targetScore);
}

// The label shows the model's own score; newScore counts only towards the points of the current
// shot.
void MinigamesSoloScorePanel::SetInitialScore(int newScore) {
    if (engine::Label* score = playerScore.Get()) score->SetText(ScoreText());
    roundScore += newScore;
}

void MinigamesSoloScorePanel::OnScoreIncremented(int points) {
    roundScore += points;
    StartRoutine(ScoreFlash());
}

void MinigamesSoloScorePanel::OnShotResult(const ShotResultData& data) {
    using Online::Server::Models::ShotResult;
    bool success = false;
    // In these two modes points decide, not the goal: a shot that gained 2 points succeeds, and
    // one that gained none fails even if it went in.
    if (gameModeType == GameModeType::Minigame_Targets || gameModeType == GameModeType::Minigame_Power)
        success = roundScore > 0;
    else
        success = data.shotResult == ShotResult::Goal || data.shotResult == ShotResult::AmazingGoal;
    SetShotResult(data.round, success);
    roundScore = 0;
}

void MinigamesSoloScorePanel::SetShotResult(int index, bool success) {
    // The round serves as a zero-based index; one outside the row is dropped.
    if (index < 0 || index >= static_cast<int>(shotIndicators.size())) return;
    if (MinigameShotIndicator* mark = shotIndicators[static_cast<std::size_t>(index)].Get())
        mark->SetResult(success);
}

// The text is read after the first delay, so two gains in quick succession both show the latest
// total, not their own intermediate one.
engine::Routine MinigamesSoloScorePanel::ScoreFlash() {
    co_await engine::WaitSeconds{0.3f};
    const std::string text = ScoreText();
    if (engine::Label* score = playerScore.Get()) score->SetText(text);
    engine::Label* extra = playerScoreExtra.Get();
    if (extra == nullptr) co_return;
    extra->SetText(text);
    extra->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    engine::UiTweens::ColorTo(extra, FlashColor, 0.2f);
    extra->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
    engine::Tweens::Scale(extra->transform(), 1.0f, 0.2f)
        .SetEase(AnimationCurveHolder::GetCurve(CurveTemplates::BasicSmallerBAM))
        .SetUpdate(true);
    co_await engine::WaitRealtime{0.2f};
    co_await engine::WaitSeconds{0.2f};
    // The label is looked up again after the waits, because it may have been destroyed in the
    // meantime and the earlier pointer would then dangle.
    if (playerScoreExtra.Get() == nullptr) co_return;
    engine::UiTweens::ColorTo(playerScoreExtra.Get(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f), 0.3f);
    co_await engine::WaitSeconds{0.3f};
    if (engine::Label* done = playerScoreExtra.Get()) done->SetText("");
}
