/*
 * Runs one player's block of the top bar. Init builds the marks and has to come before results are
 * set, because the setters index into those lists. Each ready-to-kick event then updates the turn
 * highlight and checks for sudden death, where the first such turn swaps the regular row for the
 * single mark. Goals from both phases add up in playerScoreValue.
 */
#include "match/ui/InGameTopBarPlayerScores.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/tween/Tweens.h"
#include "match/Initialiser.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/PlayerData.h"
#include "match/ui/HudObjects.h"
#include "match/ui/InGameTopBarPlayerScoreShot.h"

void InGameTopBarPlayerScores::Awake() {
    if (engine::GameObject* go = highlightContainer.Get()) go->SetActive(false);
    if (engine::GameObject* go = shootoutIndicatorContainer.Get()) go->SetActive(false);
    showingShootoutUI = false;
}

void InGameTopBarPlayerScores::OnEnable() {
    // Paired with the removal in OnDisable, so a disabled block gets no turn events.
    GameplayCallbacks::OnReadyToStartFreeKick.Register<&InGameTopBarPlayerScores::OnReadyToStartKick>(this);
    playerScoreValue = 0;
}

void InGameTopBarPlayerScores::OnDisable() {
    GameplayCallbacks::OnReadyToStartFreeKick.Unregister<&InGameTopBarPlayerScores::OnReadyToStartKick>(this);
    playerScoreValue = 0;
}

void InGameTopBarPlayerScores::Init(std::shared_ptr<PlayerData> player, int shotCount) {
    myPlayer = std::move(player);
    if (engine::Label* label = playerName.Get()) label->SetText(myPlayer ? myPlayer->name : std::string());
    InitShotIndicators(shotCount);
    InitShooutOutIndicators();
}

// Creates a mark from the template under the given parent. Null means the template or its
// component is missing; callers then skip the mark, which leaves the list shorter.
InGameTopBarPlayerScoreShot* InGameTopBarPlayerScores::GetShot(engine::GameObject* parent) {
    engine::GameObject* go = engine::Templates::Instantiate(
        shotIndicatorPrefab, parent != nullptr ? parent->transform() : nullptr);
    InGameTopBarPlayerScoreShot* shot = go ? go->GetComponent<InGameTopBarPlayerScoreShot>() : nullptr;
    if (shot == nullptr)
        engine::Log::Error("Top bar: the round mark template \"" + shotIndicatorPrefab + "\" is missing");
    return shot;
}

namespace {

// The marks of an earlier set-up go, so that opening the HUD again does not add a second row.
void DropMarks(std::vector<engine::Ref<InGameTopBarPlayerScoreShot>>& marks) {
    // A mark may already have been destroyed with its parent, so each Ref is checked before its
    // object is destroyed.
    for (const engine::Ref<InGameTopBarPlayerScoreShot>& mark : marks)
        if (InGameTopBarPlayerScoreShot* shot = mark.Get()) engine::Destroy(shot->gameObject());
    marks.clear();
}

}  // namespace

void InGameTopBarPlayerScores::InitShotIndicators(int shotCount) {
    DropMarks(shotIndicators);
    for (int i = 0; i < shotCount; ++i)
        if (InGameTopBarPlayerScoreShot* shot = GetShot(shotIndicatorContainer.Get()))
            shotIndicators.emplace_back(shot);
}

// One mark serves the whole of sudden death; it is cleared and used again rather than joined by
// others.
void InGameTopBarPlayerScores::InitShooutOutIndicators() {
    DropMarks(shootOutIndicators);
    if (InGameTopBarPlayerScoreShot* shot = GetShot(shootoutIndicatorContainer.Get()))
        shootOutIndicators.emplace_back(shot);
}

void InGameTopBarPlayerScores::CountGoal(bool success) {
    if (!success) return;
    ++playerScoreValue;
    if (engine::Label* label = playerScore.Get()) label->SetText(std::to_string(playerScoreValue));
}

void InGameTopBarPlayerScores::SetShotResult(int index, bool success) {
    // An index outside the row is dropped along with its goal: with five marks, 0 to 4 are
    // accepted. A mark that has since been destroyed still lets the goal count.
    if (index < 0 || index >= static_cast<int>(shotIndicators.size())) return;
    if (InGameTopBarPlayerScoreShot* shot = shotIndicators[index].Get()) shot->SetResult(success);
    CountGoal(success);
}

void InGameTopBarPlayerScores::SetShooutResult(int index, bool success) {
    // The list holds at most one mark, so 0 is the only index that can pass.
    if (index < 0 || index >= static_cast<int>(shootOutIndicators.size())) return;
    if (InGameTopBarPlayerScoreShot* shot = shootOutIndicators[index].Get()) shot->SetResult(success);
    CountGoal(success);
}

// Clears the marks only; goals already counted stay in playerScoreValue.
void InGameTopBarPlayerScores::ResetShootoutResults() {
    for (const engine::Ref<InGameTopBarPlayerScoreShot>& mark : shootOutIndicators)
        if (InGameTopBarPlayerScoreShot* shot = mark.Get()) shot->ResetResult(0.0f);
}

// The marks come in one after another, 0.15 s apart: the first three start at 0.1, 0.25 and 0.4 s.
void InGameTopBarPlayerScores::DoInAnimation() {
    for (std::size_t i = 0; i < shotIndicators.size(); ++i)
        if (InGameTopBarPlayerScoreShot* shot = shotIndicators[i].Get())
            shot->DoInAnimation(0.1f + 0.15f * static_cast<float>(i));
}

void InGameTopBarPlayerScores::OnReadyToStartKick(std::shared_ptr<PlayerData> attacker) {
    // Players are compared by object, not by name. Without the null test, a null attacker would
    // match a block that has no player yet.
    if (attacker != nullptr && attacker == myPlayer)
        StartTurnHighlight();
    else
        StopTurnHighlight();
    CheckShootouts();
}

void InGameTopBarPlayerScores::Highlight(float scale, bool shown) {
    engine::GameObject* portrait = portraitContainer.Get();
    engine::Ref<engine::GameObject> highlight = highlightContainer;
    // Captures a Ref and a flag instead of this, so the callback stays usable if the block is
    // destroyed before the tween ends.
    auto done = [highlight, shown] {
        if (engine::GameObject* go = highlight.Get()) go->SetActive(shown);
    };
    // With no portrait to scale there is no tween to wait for, so the highlight switches at once.
    if (portrait == nullptr) {
        done();
        return;
    }
    // Turns can change within the 0.2 s, and two tweens would then pull the portrait towards
    // different sizes.
    engine::Tweens::Kill(portrait->transform());
    engine::Tweens::Scale(portrait->transform(), scale, 0.2f).OnComplete(std::move(done));
}

void InGameTopBarPlayerScores::StartTurnHighlight() {
    Highlight(1.1f, true);
}

void InGameTopBarPlayerScores::StopTurnHighlight() {
    Highlight(1.0f, false);
}

// Runs on every ready-to-kick event, whichever player is to shoot, so both blocks switch on the
// same turn.
void InGameTopBarPlayerScores::CheckShootouts() {
    const FreeKicksGameModeData* match = hud::CurrentMatch();
    if (match == nullptr || !match->IsInShootOuts()) return;
    if (!showingShootoutUI) {
        // Set before the routine starts, so a later turn cannot start the switch a second time.
        showingShootoutUI = true;
        StartRoutine(SwitchToShootoutUI());
    } else if (match->ShootoutsAreEqual()) {
        // A level score on a later turn means the pair is undecided, so the mark is freed for the
        // next shots.
        ResetShootoutResults();
    }
}

engine::Routine InGameTopBarPlayerScores::AnimateOutRegularShots() {
    for (const engine::Ref<InGameTopBarPlayerScoreShot>& mark : shotIndicators)
        if (InGameTopBarPlayerScoreShot* shot = mark.Get()) shot->DoOutAnimation(0.0f);
    // The wait of 0.21 s slightly outlasts the marks' 0.2 s shrink; hiding the row sooner would
    // cut it off.
    co_await engine::WaitSeconds{RegularMarksOutSeconds};
    if (engine::GameObject* go = shotIndicatorContainer.Get()) go->SetActive(false);
}

engine::Routine InGameTopBarPlayerScores::SwitchToShootoutUI() {
    // The regular row must be gone before the other appears: 0.21 s plus 0.1 s puts the
    // sudden-death mark about 0.31 s after the switch begins.
    co_await AnimateOutRegularShots();
    co_await engine::WaitSeconds{ShootoutMarkInDelaySeconds};
    // The container has been inactive since Awake, so it has to be activated before its mark can
    // be seen growing.
    if (engine::GameObject* go = shootoutIndicatorContainer.Get()) go->SetActive(true);
    for (std::size_t i = 0; i < shootOutIndicators.size(); ++i)
        if (InGameTopBarPlayerScoreShot* shot = shootOutIndicators[i].Get())
            shot->DoInAnimation(0.15f * static_cast<float>(i));
}
