/*
 * Waits for a loadout, shows its ball, and from then on reacts to loadout changes. Each change
 * runs through OnLoadoutChanged to LoadBall3DModel, which drops repeats and starts a LoadBall
 * routine for a new id. Those routines share loadingBall, which makes each wait its turn before it
 * replaces currentInstance.
 */
#include "match/presentation/Gear3DModelController.h"

#include "engine/tasks/Task.h"
#include "match/MatchMetaLinks.h"
#include "match/presentation/GearLoadingManager.h"

namespace {

bool LoadoutReady() {
    const MatchMetaLinks& meta = MatchMetaLinks::Current();
    return meta.HubExists() && meta.CurrentLoadout() != nullptr;
}

// Holds the one-ball-at-a-time flag for as long as it lives.
class LoadingFlag {
public:
    explicit LoadingFlag(engine::Ref<Gear3DModelController> owner) : owner_(owner) {}
    // Reaches the controller through the ref, because the routine's locals may be destroyed after
    // the controller has gone.
    ~LoadingFlag() {
        if (Gear3DModelController* controller = owner_.Get()) controller->loadingBall = false;
    }
    LoadingFlag(const LoadingFlag&) = delete;
    LoadingFlag& operator=(const LoadingFlag&) = delete;

private:
    engine::Ref<Gear3DModelController> owner_;
};

}  // namespace

void Gear3DModelController::Start() {
    StartRoutine(WaitForLoadout());
}

engine::Routine Gear3DModelController::WaitForLoadout() {
    co_await engine::WaitUntil{&LoadoutReady};
    // Called once by hand for the loadout that is already there; the subscription below covers
    // only later changes.
    OnLoadoutChanged();
    const engine::Ref<Gear3DModelController> self(this);
    loadoutChanged_ = MatchMetaLinks::Current().SubscribeLoadoutChanged([self] {
        if (Gear3DModelController* controller = self.Get()) controller->OnLoadoutChanged();
    });
}

void Gear3DModelController::OnDestroy() {
    loadoutChanged_.Reset();
}

void Gear3DModelController::OnLoadoutChanged() {
    const std::shared_ptr<const MatchMetaLinks::LoadoutModel> loadout =
        MatchMetaLinks::Current().CurrentLoadout();
    if (loadout) LoadBall3DModel(loadout->ballId);
}

void Gear3DModelController::LoadBall3DModel(std::string ballId) {
    // The id is noted when asked for, not when loaded, so asking for A, B, A queues three loads
    // while A, A queues one.
    if (ballId == currentBallId) return;
    currentBallId = ballId;
    StartRoutine(LoadBall(std::move(ballId)));
}

engine::Routine Gear3DModelController::LoadBall(std::string ballId) {
    const engine::Ref<Gear3DModelController> self(this);
    co_await engine::WaitWhile{[self] { return self && self->loadingBall; }};
    loadingBall = true;
    // Cleared however the routine ends: stopped with its object, the next ball must not wait for ever.
    const LoadingFlag loading(self);
    // The old ball goes before the new load starts, so two balls never share the container; it
    // stays empty until the load ends.
    if (engine::GameObject* shown = currentInstance.Get()) engine::Destroy(shown);
    currentInstance.Reset();
    GearLoadingManager* gear = GearLoadingManager::instance();
    engine::Transform* container = ballContainer.Get();
    if (gear == nullptr || container == nullptr) co_return;
    engine::Task<engine::Ref<engine::GameObject>> placing =
        gear->LoadAndInstantiate(ballId, GearLoadingManager::GearType::Ball, container);
    co_await placing;
    // After a failed load currentInstance stays empty. A successful task may also carry an empty
    // ref, when no model came back.
    if (placing.IsCompletedSuccessfully()) currentInstance = placing.Result();
}
