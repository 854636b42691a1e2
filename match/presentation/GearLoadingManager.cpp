/*
 * Resolves a gear id to a model template: first from the cache, then through the address in
 * gearData, and failing that through the starter item of the gear type. LoadAndInstantiate builds
 * on this and places an instance under a parent. The work runs in coroutines that hold the manager
 * and the parent by ref, as either may go during a load.
 */
#include "match/presentation/GearLoadingManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/text/Ascii.h"
#include "engine/text/CompositeFormat.h"

// LoadGear asks for this only when the data lacks an id, so an unknown gear type goes unnoticed as
// long as its id has an entry.
std::string GearLoadingManager::GetDefaultGearId(GearType gearType) {
    switch (gearType) {
        case GearType::Ball:
            return defaultBallId;
        case GearType::Shoe:
            return defaultShoesId;
    }
    throw std::logic_error(engine::Format("Unknown gear type {0}", static_cast<int>(gearType)));
}

engine::Task<GearLoadingManager::Template> GearLoadingManager::LoadGearAsync(std::string id,
                                                                             GearType gearType) {
    return LoadGear(engine::Ref<GearLoadingManager>(this), std::move(id), gearType, true);
}

engine::Task<GearLoadingManager::Template> GearLoadingManager::LoadGear(engine::Ref<GearLoadingManager> self,
                                                                        std::string id, GearType gearType,
                                                                        bool mayFallBack) {
    GearLoadingManager* loader = self.Get();
    if (loader == nullptr) co_return std::nullopt;
    // A cached id skips the data lookup altogether, so it is served even when gearData is not set.
    if (Template cached = loader->gearHandles_.Find(id)) co_return cached;

    const GearData::GearDataEntry* entry = nullptr;
    if (loader->gearData) {
        auto it = loader->gearData->GearItems.find(id);
        if (it != loader->gearData->GearItems.end()) entry = &it->second;
    }
    if (entry == nullptr) {
        // One level only: gear data without the starter must not send us round for ever.
        if (!mayFallBack) {
            engine::Log::Error("GearLoadingManager: the starter item \"" + engine::Ascii::Printable(id, 80) +
                               "\" has no model");
            co_return std::nullopt;
        }
        // The starter is cached under its own id, not the missing one: a second request for the
        // missing id searches the data again, then finds the starter in the cache.
        engine::Task<Template> fallingBack = LoadGear(self, GetDefaultGearId(gearType), gearType, false);
        co_return co_await fallingBack;
    }
    // The address is copied into the call before anything here is awaited, so entry need not
    // outlive the load.
    engine::Task<Template> loading = ModelTemplateCache<std::string>::LoadInto(
        self, &GearLoadingManager::gearHandles_, std::move(id), entry->GearPreview());
    co_return co_await loading;
}

engine::Task<engine::Ref<engine::GameObject>> GearLoadingManager::LoadAndInstantiate(
    std::string id, GearType gearType, engine::Transform* parent) {
    const engine::Ref<engine::Transform> under(parent);
    // Noted before the wait, since afterwards an empty ref could mean either that no parent was
    // given, which is allowed, or that the parent has gone.
    const bool hasParent = parent != nullptr;
    engine::Task<Template> loading = LoadGearAsync(std::move(id), gearType);
    const Template model = co_await loading;
    if (!model || (hasParent && !under)) co_return engine::Ref<engine::GameObject>();
    co_return engine::Ref<engine::GameObject>(model->Instantiate(under.Get()));
}

void GearLoadingManager::ResetInstance() {
    // A load still running at this point yields no model, so a LoadAndInstantiate waiting on it
    // places nothing.
    gearHandles_.ReleaseAll();
}
