#pragma once

#include <string>
#include <vector>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/LoadedTemplate.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"

// Loads the league carousel's card templates from the asset catalogue while the game starts, so opening the
// carousel only builds them. Once loaded, the templates and the flag stay for the process (a soft reboot
// keeps them). When the data asset itself cannot be loaded the manager says so (LoadFailed) instead of
// leaving the carousel to wait for ever; the carousel may then ask for one more try. Main thread only.
class AssetsPreLoaderManager : public PersistentSingleton<AssetsPreLoaderManager> {
public:
    // Scene data: the catalogue address of the LeaguesCarousePrefabsData asset.
    std::string leaguePrefabsData;

    // True once every entry has been tried.
    bool AssetsLoaded() const { return assetsLoaded_; }
    // True when the data asset could not be loaded; nothing is being loaded then.
    bool LoadFailed() const { return loadFailed_; }
    // League id -> the loaded card template, in the asset's order; filled once.
    const engine::OrderedMap<std::string, engine::LoadedTemplate>& LeagueLoadedItems() const {
        return loadedLeagueItems;
    }
    // After a failed load, starts loading again; does nothing otherwise.
    void RetryLoad();

protected:
    void OnAwake() override {}
    void Start() override;
    // A soft reboot keeps the loaded templates and the flag.
    void ResetInstance() override {}

private:
    engine::Routine LoadAssets();

    engine::OrderedMap<std::string, engine::LoadedTemplate> loadedLeagueItems;
    std::vector<engine::AssetOperation> handles_;  // never released: the templates stay loaded
    bool assetsLoaded_ = false;
    bool loadFailed_ = false;
    bool loading_ = false;
};
