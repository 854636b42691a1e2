#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/LoadedTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Task.h"
#include "frame/spine/PersistentSingleton.h"
#include "match/presentation/GearData.h"
#include "match/presentation/ModelTemplateCache.h"
#include "online/models/CharacterRecords.h"

// Loads the model templates of gear items (balls, shoes) from the asset catalogue by gear id, cached until a
// soft reboot releases them. Main thread only.
class GearLoadingManager : public PersistentSingleton<GearLoadingManager> {
public:
    using GearType = Online::Server::Models::GearType;
    using Template = std::optional<engine::LoadedTemplate>;

    static constexpr const char* defaultBallId = "Item_Gear_Ball_Starter";
    static constexpr const char* defaultShoesId = "Item_Gear_Shoe_Starter";

    // Scene data.
    std::shared_ptr<const GearData> gearData;

    // The starter item of a gear type; any type but Ball and Shoe is a bug of the caller and throws
    // std::logic_error "Unknown gear type {0}".
    static std::string GetDefaultGearId(GearType gearType);
    // The model of id; an id the data lacks gives the starter item of its type. None when the load fails or
    // the starter is missing too (logged).
    engine::Task<Template> LoadGearAsync(std::string id, GearType gearType);
    // A new instance of the model under parent, or none when no model came back or the parent went.
    engine::Task<engine::Ref<engine::GameObject>> LoadAndInstantiate(std::string id, GearType gearType,
                                                                     engine::Transform* parent);

    // The cache, for tests and the memory report.
    const ModelTemplateCache<std::string>& gearHandles() const { return gearHandles_; }

protected:
    void OnAwake() override {}
    void ResetInstance() override;

private:
    static engine::Task<Template> LoadGear(engine::Ref<GearLoadingManager> self, std::string id,
                                           GearType gearType, bool mayFallBack);

    ModelTemplateCache<std::string> gearHandles_;
};
