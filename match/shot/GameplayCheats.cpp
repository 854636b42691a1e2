/*
 * Steps the static selections round in a cycle and turns them into names. The arena list is
 * fetched from the transition manager on each call, so a missing manager or configuration reads as
 * an empty list.
 */
#include "match/shot/GameplayCheats.h"

#include "frame/boot/SceneTransitionManager.h"

namespace {

const EnvironmentConfig* Arenas() {
    const SceneTransitionManager* transitions = SceneTransitionManager::instance();
    return transitions != nullptr ? transitions->ArenaConfig() : nullptr;
}

}  // namespace

void GameplayCheats::GoalKeeper::SetNext() {
    const int count = static_cast<int>(goalkeeperNames.size());
    // With five names 2 goes to 3 and 4 goes to 0; a negative or too large index also restarts at
    // 0.
    SelectedGoalkeeper =
        SelectedGoalkeeper + 1 < count && SelectedGoalkeeper >= 0 ? SelectedGoalkeeper + 1 : 0;
}

const std::string& GameplayCheats::GoalKeeper::GetCurrentName() {
    const bool inList =
        SelectedGoalkeeper >= 0 && SelectedGoalkeeper < static_cast<int>(goalkeeperNames.size());
    // An index outside the list falls back to the first name.
    return goalkeeperNames[inList ? static_cast<std::size_t>(SelectedGoalkeeper) : 0];
}

void GameplayCheats::Arena::SetNext() {
    const EnvironmentConfig* arenas = Arenas();
    const int count = arenas != nullptr ? static_cast<int>(arenas->arenas.size()) : 0;
    // Anything below -1 counts as -1. With two arenas the cycle is -1, 0, 1, -1; with no arenas it
    // stays at -1.
    const int current = SelectedArena < -1 ? -1 : SelectedArena;
    SelectedArena = current + 1 < count ? current + 1 : -1;
}

std::string GameplayCheats::Arena::GetCurrentName() {
    const EnvironmentConfig* arenas = Arenas();
    if (SelectedArena < 0 || arenas == nullptr || SelectedArena >= static_cast<int>(arenas->arenas.size()))
        return "Default arena";
    return arenas->arenas[static_cast<std::size_t>(SelectedArena)].displayName;
}
