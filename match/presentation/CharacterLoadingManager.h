#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/assets/LoadedTemplate.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Task.h"
#include "frame/spine/PersistentSingleton.h"
#include "match/presentation/CharacterData.h"
#include "match/presentation/ModelTemplateCache.h"

// Loads the model templates of characters (menu and match models by skin) and goalkeepers from the asset
// catalogue by game id. Every completed load stays cached until a soft reboot releases it, so a model is
// fetched once per session however many matches use it. Callers make the instances. Main thread only.
class CharacterLoadingManager : public PersistentSingleton<CharacterLoadingManager> {
public:
    using Template = std::optional<engine::LoadedTemplate>;
    using SkinKey = std::pair<std::string, std::string>;  // (character id, skin id)

    // Scene data.
    std::shared_ptr<const ::CharacterData> characterData;

    // The menu model of (id, skin_id). A skin the character lacks gives its "main" model (cached under the
    // asked pair); an unknown id gives the first character's "main" model. None when the load fails or the
    // fallback has no model either (logged).
    engine::Task<Template> LoadCharacterAsync(std::string id, std::string skin_id);
    // The match model of (id, skin_id); none at once for an id or skin the data lacks (no fallback).
    engine::Task<Template> LoadInGameCharacterAsync(std::string id, std::string skin_id);
    // The keeper model of id, or of the first goalkeeper for an unknown id.
    engine::Task<Template> LoadGoalKeeperAsync(std::string id);
    // Fire and forget: the "main" menu model of id, instantiated under parent when it came back.
    void LoadAndInstantiate(std::string id, engine::Transform* parent);

    bool IsValidCharacter(const std::string& characterId) const;
    const ::CharacterData* CharacterData() const { return characterData.get(); }
    // The first character's id; empty without characters.
    std::string fallBackCharacter() const;

    // The caches, for tests and the memory report.
    const ModelTemplateCache<SkinKey>& characterHandles() const { return characterHandles_; }
    const ModelTemplateCache<SkinKey>& inGameHandles() const { return inGameHandles_; }
    const ModelTemplateCache<std::string>& goalkeeperHandles() const { return goalkeeperHandles_; }

protected:
    void OnAwake() override {}
    void ResetInstance() override;

private:
    static engine::Task<Template> LoadMenuModel(engine::Ref<CharacterLoadingManager> self, std::string id,
                                                std::string skin, bool mayFallBack);
    static engine::Task<> InstantiateWhenLoaded(engine::Task<Template> loading, engine::Transform* parent);
    const CharacterDataEntry* Entry(const std::string& id) const;

    ModelTemplateCache<SkinKey> characterHandles_;
    ModelTemplateCache<SkinKey> inGameHandles_;
    ModelTemplateCache<std::string> goalkeeperHandles_;
};
