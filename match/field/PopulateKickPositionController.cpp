/*
 * Turns a flag into one new kick spot: Update starts a routine, which waits for the end of the
 * frame, clears the flag and adds the spot to the holder on the target parent.
 */
#include "match/field/PopulateKickPositionController.h"

#include "engine/core/GameObject.h"
#include "match/field/KickPositionController.h"
#include "match/field/PositionPair.h"
#include "match/field/PositionPairHolder.h"

KickPositionController* PopulateKickPositionController::Controller() const {
    return GetComponent<KickPositionController>();
}

void PopulateKickPositionController::Update() {
    // The flag stays set until the routine resumes, so the running check keeps another Update from
    // starting a second routine and adding a duplicate spot.
    if (spawnPositionPair && !pending_.IsRunning()) pending_ = StartRoutine(SpawnAtEndOfFrame());
}

engine::Routine PopulateKickPositionController::SpawnAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    // Cleared before the spot is built, so a request without a parent is used up too instead of
    // being retried every frame.
    spawnPositionPair = false;
    CreatePositionPair();
}

void PopulateKickPositionController::CreatePositionPair() {
    engine::Transform* parent = targetPositionPairParent.Get();
    if (parent == nullptr) return;
    PositionPairHolder* holder = parent->GetComponent<PositionPairHolder>();
    if (holder == nullptr) holder = parent->gameObject()->AddComponent<PositionPairHolder>();
    engine::GameObject* spot = engine::GameObject::Create("position_pair", parent);
    holder->InsertNewPosition(PositionPair::CreatePositionPair(spot, goalCenter.Get()));
}
