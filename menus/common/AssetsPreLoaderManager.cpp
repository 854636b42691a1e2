/*
 * Loads the league data asset and then each template it names, in one routine that Start launches
 * and RetryLoad can launch again. The routine ends with either loadFailed_ or assetsLoaded_ set,
 * and loading_ is true while it runs.
 */
#include "menus/common/AssetsPreLoaderManager.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/tasks/Task.h"
#include "frame/boot/DLCManager.h"
#include "menus/career/LeaguesCarousePrefabsData.h"

void AssetsPreLoaderManager::Start() {
    StartRoutine(LoadAssets());
}

void AssetsPreLoaderManager::RetryLoad() {
    // The loading_ check keeps two loads from running at once.
    if (!loadFailed_ || loading_) return;
    loadFailed_ = false;
    StartRoutine(LoadAssets());
}

engine::Routine AssetsPreLoaderManager::LoadAssets() {
    loading_ = true;
    const engine::WaitUntil contentReady{
        [] { return DLCManager::exists() && DLCManager::instance()->IsInitialized(); }};
    // The wait has no time limit, so neither result flag is set until the content manager is
    // initialized.
    co_await contentReady;

    engine::AssetCatalogue& catalogue = engine::AssetCatalogue::Current();
    engine::AssetHandle<nlohmann::json> dataLoad = catalogue.LoadDataAsync(leaguePrefabsData);
    engine::Task<bool> dataDone = dataLoad.Completion();
    co_await dataDone;
    const bool dataLoaded = dataDone.IsCompletedSuccessfully() && dataDone.Result();
    std::string error;
    std::optional<LeaguesCarousePrefabsData> data;
    if (dataLoaded)
        data = LeaguesCarousePrefabsData::FromJson(dataLoad.Result(), error);
    else
        error = dataLoad.Error();
    // Covers both a failed load and data that could not be parsed, with error holding the reason
    // for either.
    if (!data) {
        engine::Log::Error("League carousel templates \"" + leaguePrefabsData + "\" not loaded: " + error);
        loadFailed_ = true;
        loading_ = false;
        co_return;
    }
    handles_.push_back(dataLoad);
    loadedLeagueItems.clear();

    // One template load at a time; a template that cannot be loaded leaves its league without a card.
    for (const auto& [leagueId, record] : data->leaguesUiDataDict) {
        engine::AssetHandle<engine::LoadedTemplate> load = catalogue.LoadTemplateAsync(record.UiPrefab());
        engine::Task<bool> done = load.Completion();
        co_await done;
        if (!done.IsCompletedSuccessfully() || !done.Result()) continue;
        loadedLeagueItems.insert_or_assign(leagueId, load.Result());
        handles_.push_back(load);
    }
    // Set even if some templates were skipped, so a reader must expect leagues that have no entry.
    assetsLoaded_ = true;
    loading_ = false;
}
