/*
 * Loads an attacker's model on demand and poses it for each kick. LoadModel is the entry: it
 * answers from loadedModel, then from the task still running in loading_, and otherwise starts the
 * coroutine Load, which fills loadedModel. SetPlayerPosition works with or without a model, so it
 * may run before the load ends.
 */
#include "match/field/AttackerContainer.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "match/field/GatesController.h"
#include "match/presentation/CharacterLoadingManager.h"
#include "match/presentation/CharatcerSkinController.h"

engine::Task<engine::Ref<CharatcerSkinController>> AttackerContainer::LoadModel(std::string characterId,
                                                                                std::string skinId) {
    if (loadedModel) return engine::FromResult(loadedModel);
    // Sharing the running task keeps two overlapping calls from making two models. A task that has
    // completed without a model does not match here, so the next call tries the load again.
    if (loading_ && !loading_->IsCompleted()) return *loading_;
    loading_ = Load(engine::Ref<AttackerContainer>(this), std::move(characterId), std::move(skinId));
    return *loading_;
}

engine::Task<engine::Ref<CharatcerSkinController>> AttackerContainer::Load(
    engine::Ref<AttackerContainer> self, std::string characterId, std::string skinId) {
    CharacterLoadingManager* loader = CharacterLoadingManager::instance();
    if (loader == nullptr) {
        engine::Log::Error("AttackerContainer: no character loader for \"" + characterId + "\"");
        co_return engine::Ref<CharatcerSkinController>{};
    }
    const CharacterLoadingManager::Template model =
        co_await loader->LoadInGameCharacterAsync(characterId, skinId);
    // The container is fetched again because it may be gone after the wait; self is passed in so
    // that the coroutine does not rely on `this`.
    AttackerContainer* container = self.Get();
    if (container == nullptr || !model) co_return engine::Ref<CharatcerSkinController>{};
    // A model that came back while another call's load finished first is not made twice.
    if (container->loadedModel) co_return container->loadedModel;
    engine::Transform* parent = container->modelRoot ? container->modelRoot.Get() : container->transform();
    engine::GameObject* instance = model->Instantiate(parent);
    if (instance == nullptr) co_return engine::Ref<CharatcerSkinController>{};
    instance->transform()->SetLocalPosition(engine::Vector3::Zero());
    instance->transform()->SetLocalRotation(engine::Quaternion::Identity());
    container->loadedModel = instance->GetComponentInChildren<CharatcerSkinController>(true);
    co_return container->loadedModel;
}

void AttackerContainer::SetPlayerPosition(engine::Vector3 kickPosition, engine::Vector3 positonOffset,
                                          engine::Vector3 rotationOffset) {
    engine::Transform* own = transform();
    // Position comes before LookAt, since the facing is worked out from where the container
    // stands.
    own->SetPosition({kickPosition.x, own->position().y, kickPosition.z});
    const GatesController* gates = GatesController::instance();
    if (const engine::Transform* center = gates ? gates->Center() : nullptr)
        own->LookAt(center->position(), engine::Vector3::Up());
    if (engine::Transform* root = modelRoot.Get()) {
        root->SetLocalPosition(positonOffset);
        root->SetLocalEulerAngles(rotationOffset);
    }
    // The model's own local pose is cleared so that only modelRoot carries the offsets.
    if (CharatcerSkinController* model = loadedModel.Get()) {
        model->transform()->SetLocalPosition(engine::Vector3::Zero());
        model->transform()->SetLocalRotation(engine::Quaternion::Identity());
    }
}
