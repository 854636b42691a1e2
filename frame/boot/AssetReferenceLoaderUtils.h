#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/OrderedMap.h"
#include "engine/tasks/AsyncSemaphore.h"
#include "engine/tasks/Task.h"

// A loaded template set: the data asset as read, and the templates whose content is now local, by name.
// A template is used by instantiating its address through the asset catalogue.
template <class T>
struct LoadAssetObject {
    T originalAssetData{};
    engine::OrderedMap<std::string, std::string> loadedTemplates;  // name -> template address
};

// Loads sets of screen templates described by a data asset (T: parsed by T::FromJson(json, error), with an
// ordered assetReferenceDictionary of name -> template address). Only one set's data asset loads at a time;
// the templates of two sets may then load side by side.
class AssetReferenceLoaderUtils {
public:
    // The one-slot gate around the data asset loads, made on first use.
    static engine::AsyncSemaphore& loadAssetsSemaphore() {
        static engine::AsyncSemaphore gate(1, 1);
        return gate;
    }

    // The set, or null when its data asset cannot be loaded or read. A template that cannot be made local
    // is left out. The handles are not kept: the assets stay for the run.
    template <class T>
    static engine::Task<std::shared_ptr<LoadAssetObject<T>>> LoadAssetsFromDataHolder(
        std::string dataHolder) {
        auto result = std::make_shared<LoadAssetObject<T>>();
        engine::AsyncSemaphore& gate = loadAssetsSemaphore();
        engine::Task<> entering = gate.WaitAsync();
        co_await entering;

        engine::AssetCatalogue& catalogue = engine::AssetCatalogue::Current();
        std::optional<T> data;
        {
            const engine::SemaphoreSlot slot(gate);
            engine::AssetHandle<nlohmann::json> loading = catalogue.LoadDataAsync(dataHolder);
            engine::Task<bool> loaded = loading.Completion();
            const bool ok = co_await loaded;
            if (!ok) {
                engine::Log::Error("Template set \"" + dataHolder +
                                   "\" could not be loaded: " + loading.Error());
            } else {
                std::string error;
                data = T::FromJson(loading.Result(), error);
                if (!data) engine::Log::Error("Template set \"" + dataHolder + "\" is unreadable: " + error);
            }
        }
        if (!data) co_return nullptr;

        result->originalAssetData = std::move(*data);
        for (const auto& [name, address] : result->originalAssetData.assetReferenceDictionary) {
            engine::AssetOperation download = catalogue.DownloadDependenciesAsync(address);
            engine::Task<bool> downloaded = download.Completion();
            const bool ok = co_await downloaded;
            if (ok) result->loadedTemplates.insert_or_assign(name, address);
        }
        co_return result;
    }
};
