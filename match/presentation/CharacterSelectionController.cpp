/*
 * Places character models under scene roots and decides when they are seen. Menu loads run as
 * routines and versus loads as tasks, but both carry a request number that is compared with the
 * current counter after the wait, so a late result is dropped. Menu visibility is separate from
 * loading: ShowCharacter only changes a counter, and KeepVisibility applies it to the container at
 * the end of each frame. ResetFindingMatch brings both sides back, reloading the menu character,
 * clearing the versus roots and switching their cameras and lights off.
 */
#include "match/presentation/CharacterSelectionController.h"

#include <algorithm>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "match/presentation/CharacterData.h"
#include "match/presentation/CharacterLoadingManager.h"
#include "online/IOnlineSession.h"

namespace {

using FtueStep = MatchMetaLinks::FtueStep;

void SetActiveIfSet(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

// The first child that is not on its way out already.
engine::GameObject* FirstLiveChild(const engine::Ref<engine::GameObject>& parent) {
    // Children already being destroyed can still be listed, so taking simply the first one could
    // pick a model that is leaving and miss the one standing beside it.
    engine::GameObject* go = parent.Get();
    if (go == nullptr) return nullptr;
    for (engine::Transform* child : go->transform()->children())
        if (!child->gameObject()->IsDestroying()) return child->gameObject();
    return nullptr;
}

// Polled by LoadDefaultCharacter; a missing session counts as not ready yet, not as an error.
bool ProfileReady() {
    const IOnlineSession* session = IOnlineSession::Instance();
    return session != nullptr && session->UserProfile() != nullptr;
}

}  // namespace

void CharacterSelectionController::OnAwake() {
    SetActiveIfSet(loadingLightsContainer, false);
    SetActiveIfSet(matchLeftCharacterCamera, false);
    SetActiveIfSet(matchRightCharacterCamera, false);
    if (loadMainCharacter) StartRoutine(LoadDefaultCharacter());
    if (!characterRoot) characterRoot = rotationBone;
    // Starting inactive means the first show is seen by KeepVisibility as a change from hidden,
    // which is what triggers the turn towards the camera.
    SetActiveIfSet(characterContainer, false);
    StartRoutine(KeepVisibility());
    // The callback reaches the controller through a Ref, so a call that arrives after its
    // destruction finds nothing and returns.
    const engine::Ref<CharacterSelectionController> self(this);
    stepCompleted_ = MatchMetaLinks::Current().SubscribeStepCompleted([self](FtueStep step) {
        if (CharacterSelectionController* controller = self.Get()) controller->OnStepCompleted(step);
    });
    ShowCharacter(true);
}

void CharacterSelectionController::OnDestroy() {
    stepCompleted_.Reset();
}

void CharacterSelectionController::OnStepCompleted(FtueStep step) {
    if (step != FtueStep::StepCharSelect) return;
    ShowCharacter(true);
    // A replace, not a plain load: the default character may stand there already.
    ReplaceCharacter(CurrentSelectedCharacter());
}

engine::Routine CharacterSelectionController::LoadDefaultCharacter() {
    // The loader is awaited first because PlaceMenuCharacter does not wait for one: it logs an
    // error and gives up. The loadout is read only after both waits, so it is the one current at
    // that moment.
    co_await engine::WaitUntil{[] { return CharacterLoadingManager::exists(); }};
    co_await engine::WaitUntil{&ProfileReady};
    LoadCharacter(CurrentSelectedCharacter());
}

engine::Routine CharacterSelectionController::KeepVisibility() {
    for (;;) {
        // Waiting at the top of the loop keeps the missing-container case from spinning, and lets
        // several show and hide calls within one frame settle into a single final state.
        co_await engine::EndOfFrame{};
        engine::GameObject* container = characterContainer.Get();
        if (container == nullptr) continue;
        const bool show = requestShowCharInUI > 0;
        // Back facing the camera whenever it comes back.
        if (!container->activeInHierarchy() && show) ResetRotationAndPosition();
        container->SetActive(show);
    }
}

std::string CharacterSelectionController::CurrentSelectedCharacter() const {
    const MatchMetaLinks& meta = MatchMetaLinks::Current();
    if (!meta.HubExists()) return {};
    const std::shared_ptr<const MatchMetaLinks::LoadoutModel> loadout = meta.CurrentLoadout();
    return loadout ? loadout->characterId : std::string();
}

void CharacterSelectionController::ShowCharacter(bool show) {
    const MatchMetaLinks& meta = MatchMetaLinks::Current();
    if (meta.TutorialManagerExists() && !meta.IsStepCompleted(FtueStep::StepCharSelect)) return;
    // Hides are not clamped. From 1, two hides give -1, so one show brings it to 0 and the
    // character stays hidden until a second show. Two shows from 0 still give 1, and a single hide
    // then hides it.
    requestShowCharInUI = show ? std::min(requestShowCharInUI + 1, 1) : requestShowCharInUI - 1;
}

void CharacterSelectionController::ReplaceCharacter(const std::string& id) {
    if (currentCharacter) {
        // Only a character that is actually standing there counts as a match. After a failed load
        // the same id may be recorded without a model, and asking for it again starts a new load.
        if (currentCharacterId == id) return;
        DestroyCharacter();
        currentCharacter.Reset();
        currentCharacterId.clear();
    }
    LoadCharacter(id);
}

void CharacterSelectionController::LoadCharacter(std::string id) {
    // The counter is raised before the routine starts, so each load carries its own number. If
    // loads 1 and 2 are both running, load 1 finds the counter at 2 when it ends and places
    // nothing.
    StartRoutine(PlaceMenuCharacter(std::move(id), ++menuRequest_));
}

engine::Routine CharacterSelectionController::PlaceMenuCharacter(std::string id, std::uint64_t request) {
    CharacterLoadingManager* loader = CharacterLoadingManager::instance();
    if (loader == nullptr) {
        engine::Log::Error("CharacterSelectionController: no character loader for the menu character");
        co_return;
    }
    engine::Task<CharacterLoadingManager::Template> loading =
        loader->LoadCharacterAsync(id, CharacterData::MainSkin);
    co_await loading;
    if (request != menuRequest_) co_return;  // overtaken by a newer request or a removal
    // Set before the result is checked, so it names the last request that was not overtaken, even
    // when no model came of it.
    currentCharacterId = id;
    if (!loading.IsCompletedSuccessfully() || !loading.Result()) co_return;
    engine::GameObject* root = characterRoot.Get();
    if (root == nullptr) co_return;
    engine::GameObject* made = loading.Result()->Instantiate(root->transform());
    if (made != nullptr) currentCharacter = made->GetComponentInChildren<CharatcerSkinController>(true);
}

void CharacterSelectionController::DestroyCharacter() {
    // Also cancels a load still on its way, which would otherwise place its model after the
    // removal. One live child is destroyed per call.
    ++menuRequest_;
    if (engine::GameObject* shown = FirstLiveChild(characterRoot)) engine::Destroy(shown);
}

void CharacterSelectionController::RotateCharacter(engine::Vector3 up, float rotation) {
    engine::GameObject* container = characterContainer.Get();
    if (container == nullptr) return;
    engine::Transform* turned = container->transform();
    // Multiplies onto the present rotation, so successive turns about the same axis add up: 90 and
    // 90 degrees make 180.
    turned->SetLocalRotation(turned->localRotation() * engine::Quaternion::AngleAxis(rotation, up));
}

void CharacterSelectionController::ResetRotationAndPosition() {
    engine::GameObject* container = characterContainer.Get();
    if (container == nullptr) return;
    // Identity has to come first, because RotateCharacter adds to what is there: a container left
    // at 30 degrees would otherwise end at 210.
    container->transform()->SetPositionAndRotation(engine::Vector3::Zero(), engine::Quaternion::Identity());
    RotateCharacter(engine::Vector3::Up(), 180.0f);
}

void CharacterSelectionController::ActivateLoadingMatchCameras() {
    // The lights go on before the loop because each camera renders immediately inside it.
    SetActiveIfSet(loadingLightsContainer, true);
    for (const engine::Ref<engine::GameObject>* camera :
         {&matchLeftCharacterCamera, &matchRightCharacterCamera}) {
        engine::GameObject* go = camera->Get();
        if (go == nullptr) continue;
        go->SetActive(true);
        if (engine::Camera* lens = go->GetComponent<engine::Camera>()) lens->Render();
    }
}

engine::Task<engine::Ref<CharatcerSkinController>> CharacterSelectionController::LoadLeftMatchPlayer(
    std::string characterId, std::string skinId) {
    return LoadMatchPlayer(engine::Ref<CharacterSelectionController>(this), Side::Left, ++leftRequest_,
                           std::move(characterId), std::move(skinId));
}

engine::Task<engine::Ref<CharatcerSkinController>> CharacterSelectionController::LoadRightMatchPlayer(
    std::string characterId, std::string skinId) {
    return LoadMatchPlayer(engine::Ref<CharacterSelectionController>(this), Side::Right, ++rightRequest_,
                           std::move(characterId), std::move(skinId));
}

// Static and holding a Ref to the controller, so after the wait it can tell whether the controller
// still exists before touching its members. Each side compares against its own counter, so a new
// left request does not cancel a right one.
engine::Task<engine::Ref<CharatcerSkinController>> CharacterSelectionController::LoadMatchPlayer(
    engine::Ref<CharacterSelectionController> self, Side side, std::uint64_t request, std::string characterId,
    std::string skinId) {
    CharacterLoadingManager* loader = CharacterLoadingManager::instance();
    if (loader == nullptr) {
        engine::Log::Error("CharacterSelectionController: no character loader for the versus characters");
        co_return engine::Ref<CharatcerSkinController>();
    }
    engine::Task<CharacterLoadingManager::Template> loading = loader->LoadCharacterAsync(characterId, skinId);
    const CharacterLoadingManager::Template model = co_await loading;
    CharacterSelectionController* controller = self.Get();
    if (controller == nullptr || !model) co_return engine::Ref<CharatcerSkinController>();
    const bool left = side == Side::Left;
    if (request != (left ? controller->leftRequest_ : controller->rightRequest_))
        co_return engine::Ref<CharatcerSkinController>();
    // The root is looked up only after the load, so one that was destroyed meanwhile reads as null
    // and nothing is instantiated.
    engine::GameObject* root =
        (left ? controller->matchLeftCharacterRoot : controller->matchRightCharacterRoot).Get();
    engine::GameObject* made = root != nullptr ? model->Instantiate(root->transform()) : nullptr;
    if (made == nullptr) co_return engine::Ref<CharatcerSkinController>();
    CharatcerSkinController* skin = made->GetComponentInChildren<CharatcerSkinController>(true);
    if (controller->setLoadingCharactersLayer) {
        const int layer = engine::LayerMask::NameToLayer(loadingCharactersLayer);
        // A negative index means the layer name is unknown; the model then keeps its own layers
        // and is still shown.
        if (layer >= 0)
            SetLayerRecursive(made, layer);
        else
            engine::Log::Warning(
                "CharacterSelectionController: the layer \"LoadingCharacters\" is not named");
    }
    SetActiveIfSet(left ? controller->matchLeftCharacterCamera : controller->matchRightCharacterCamera, true);
    DisableBallForTransitionScreen(skin);
    co_return engine::Ref<CharatcerSkinController>(skin);
}

void CharacterSelectionController::ResetFindingMatch() {
    // Destroy before load: both raise menuRequest_, so from 4 the removal makes 5 and the new load
    // carries 6. The other way round, the removal would cancel the load just started.
    DestroyCharacter();
    LoadCharacter(CurrentSelectedCharacter());
    // Raised before the roots are cleared, so versus loads still running cannot fill them again
    // when they end.
    ++leftRequest_;
    ++rightRequest_;
    ClearVersusRoot(matchLeftCharacterRoot, matchLeftCharacterCamera);
    ClearVersusRoot(matchRightCharacterRoot, matchRightCharacterCamera);
    SetActiveIfSet(loadingLightsContainer, false);
    SetActiveIfSet(matchLeftCharacterCamera, false);
    SetActiveIfSet(matchRightCharacterCamera, false);
}

// The camera may sit directly under the root beside the model, so it is spared and can be switched
// on again for the next match. With no camera set, every child goes.
void CharacterSelectionController::ClearVersusRoot(const engine::Ref<engine::GameObject>& root,
                                                   const engine::Ref<engine::GameObject>& keep) {
    engine::GameObject* parent = root.Get();
    if (parent == nullptr) return;
    const engine::GameObject* camera = keep.Get();
    for (engine::Transform* child : parent->transform()->children())
        if (child->gameObject() != camera) engine::Destroy(child->gameObject());
}

void CharacterSelectionController::SetLayerRecursive(engine::GameObject* gameObject, int layer) {
    if (gameObject == nullptr) return;
    gameObject->SetLayer(layer);
    for (engine::Transform* child : gameObject->transform()->children())
        SetLayerRecursive(child->gameObject(), layer);
}

void CharacterSelectionController::DisableBallForTransitionScreen(CharatcerSkinController* characterSkin) {
    if (characterSkin == nullptr) return;
    // The ball is searched for from the skin controller's parent, not below the controller itself.
    // Without a parent or a ball there is nothing to hide.
    engine::Transform* parent = characterSkin->transform()->parent();
    if (parent == nullptr) return;
    if (engine::Transform* ball = parent->Find(BallPreviewName)) ball->gameObject()->SetActive(false);
}
