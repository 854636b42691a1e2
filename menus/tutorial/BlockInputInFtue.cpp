/*
 * Collects the tutorial steps that currently hold input and keeps the blocker active while there
 * is at least one. FTUEManager's block and unblock events, followed while this is enabled, add and
 * remove steps, and Apply runs after each.
 */
#include "menus/tutorial/BlockInputInFtue.h"

#include <algorithm>

#include "meta/progress/FTUEManager.h"

void BlockInputInFtue::OnEnable() {
    FTUEManager::BlockFtueStepEvent.Register<&BlockInputInFtue::OnBlock>(this);
    FTUEManager::UnblockFtueStepEvent.Register<&BlockInputInFtue::OnUnblock>(this);
}

void BlockInputInFtue::OnDisable() {
    Unsubscribe();
}

void BlockInputInFtue::OnDestroy() {
    Unsubscribe();
}

void BlockInputInFtue::Unsubscribe() {
    FTUEManager::BlockFtueStepEvent.Unregister<&BlockInputInFtue::OnBlock>(this);
    FTUEManager::UnblockFtueStepEvent.Unregister<&BlockInputInFtue::OnUnblock>(this);
}

void BlockInputInFtue::OnBlock(FtueStep step) {
    // A step is listed once however often it is blocked, so a single unblock releases it.
    if (std::find(shownTutorials.begin(), shownTutorials.end(), step) == shownTutorials.end())
        shownTutorials.push_back(step);
    Apply();
}

void BlockInputInFtue::OnUnblock(FtueStep step) {
    std::erase(shownTutorials, step);
    Apply();
}

void BlockInputInFtue::Apply() {
    if (engine::GameObject* go = blocker.Get()) go->SetActive(!shownTutorials.empty());
}
