#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/LoadedTemplate.h"
#include "engine/assets/RemoteCatalogue.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/tasks/Task.h"

namespace engine {

class GameObject;
class Transform;

struct CatalogueCheckResult {
    bool succeeded = false;
    std::vector<std::string> catalogues;  // the catalogues with an update (at most the one remote catalogue)
    std::string error;                    // why the check failed
};

// Assets by address. An address is, in this order of lookup:
//  1. a local template or scene entry registered in code (RegisterTemplate / RegisterScene), naming a
//     builder registered with Templates or SceneManager;
//  2. an address of a downloadable bundle listed in the remote catalogue in use. The catalogue is
//     fetched from the static-content base URL + CataloguePath, a bundle from that URL + BundlesPath +
//     its file name into BundleCacheFolder(); a bundle is accepted only when its size and SHA-256 match;
//  3. a data file below one of the shipped content folders (AddContentFolder), by its relative path.
// Bundles hold data only: text, JSON data and scene data; a scene or template entry names a builder that
// the game registered in code.
//
// One per running engine (a RuntimeService, reached through Current()), because the handles, instances
// and scenes it hands out belong to that engine; the game configures it at start. An object made by hand
// must not outlive the engine it was made in. Main thread only;
// downloads, file reads, hashing and parsing run on workers. Failures are handle states and log errors,
// never exceptions.
class AssetCatalogue final : public RuntimeService {
public:
    static constexpr const char* CataloguePath = "/content/catalogue.json";
    static constexpr const char* BundlesPath = "/content/bundles/";
    static constexpr const char* RemoteCatalogueName = "content";

    AssetCatalogue();
    ~AssetCatalogue() override;
    AssetCatalogue(const AssetCatalogue&) = delete;
    AssetCatalogue& operator=(const AssetCatalogue&) = delete;

    // The running engine's catalogue.
    static AssetCatalogue& Current();

    // --- settings ---
    // Empty (the default): no remote content; checks and remote addresses fail.
    void SetStaticContentBaseUrl(std::string url);
    const std::string& StaticContentBaseUrl() const;
    // Empty (the default): HttpClient's process-wide CA file.
    void SetCaFile(std::string path);
    // Time-out to connect and to fetch the catalogue, and the longest a bundle transfer may stall.
    void SetRequestTimeoutSeconds(int seconds);
    // Platform::TemporaryCachePath() + "/bundles", as it is set now.
    static std::string BundleCacheFolder();
    // Where the catalogue in use is kept between runs: Platform::TemporaryCachePath() +
    // "/content-catalogue.json".
    static std::string CatalogueCacheFile();

    // --- local entries ---
    // Folders searched in the order added. False (logged) for an empty path.
    bool AddContentFolder(std::string folder);
    // Registering an address again replaces its entry. False (logged) for an empty address or names.
    bool RegisterTemplate(const std::string& address, const std::string& templateName);
    bool RegisterScene(const std::string& address, const std::string& sceneName);

    // --- the remote catalogue ---
    // Fetches the remote catalogue and compares it with the one in use (the one kept from the last run
    // counts). A failed fetch or a rejected document is a failed result, never a fault.
    Task<CatalogueCheckResult> CheckForCatalogUpdates();
    // Puts the catalogue fetched by the last check in use (fetching it when there was none), keeps it for
    // the next run and removes cached bundles it no longer lists. An empty list means every catalogue with
    // an update. True when the catalogue is in use and kept, also when there was nothing to update.
    Task<bool> UpdateCatalogs(std::vector<std::string> catalogues = {});
    // The catalogue in use, if any; the one kept from the last run counts once the first remote operation
    // (a check, a size query, a download or a load) has read it.
    std::optional<RemoteCatalogue> ActiveCatalogue() const;

    // --- downloads ---
    // Bytes still to download for the address: 0 when its content is local or cached and verified.
    AssetHandle<std::int64_t> GetDownloadSizeAsync(const std::string& address);
    // Makes the address's content local; the handle reports byte progress while it downloads.
    AssetOperation DownloadDependenciesAsync(const std::string& address);

    // --- loads (a remote address downloads and verifies its bundle first) ---
    // T is std::string (text: any local file, or a bundle's text entry) or nlohmann::json (data: a local
    // JSON file, or a bundle's data entry).
    template <class T>
    AssetHandle<T> LoadAssetAsync(const std::string& address) {
        if constexpr (std::is_same_v<T, std::string>) {
            return LoadTextAsync(address);
        } else {
            static_assert(std::is_same_v<T, nlohmann::json>, "assets load as std::string or nlohmann::json");
            return LoadDataAsync(address);
        }
    }
    AssetHandle<std::string> LoadTextAsync(const std::string& address);
    AssetHandle<nlohmann::json> LoadDataAsync(const std::string& address);
    // Makes a template entry ready to build as often as needed, without building it (a bundle's is
    // downloaded and verified first). Completes on a later frame even for a local entry, as a bundle's
    // does. The handle holds the template's bundle until it is released.
    AssetHandle<LoadedTemplate> LoadTemplateAsync(const std::string& address);
    // Builds a template entry under parent (null: a root of the active scene). A parent destroyed before
    // the template is built fails the handle. Releasing the handle destroys the instance.
    AssetHandle<Ref<GameObject>> InstantiateAsync(const std::string& address, Transform* parent = nullptr);
    // Loads a scene entry through SceneManager. With activateOnLoad false the handle completes once the
    // scene waits for activation (progress 0.9); LoadedScene::ActivateAsync lets it go on.
    AssetHandle<LoadedScene> LoadSceneAsync(const std::string& address,
                                            LoadSceneMode mode = LoadSceneMode::Single,
                                            bool activateOnLoad = true, int priority = 100);
    // Unloads a scene loaded by address and releases its handle once done. A scene that is already gone
    // counts as unloaded. Fails for an invalid or unfinished handle and when SceneManager refuses (the
    // last loaded scene).
    AssetOperation UnloadSceneAsync(const AssetHandle<LoadedScene>& handle);
    // Ends a handle: drops what it holds and destroys an instance it made. False (logged) for a handle that
    // is not valid. Releasing a running operation lets it fail instead of delivering.
    bool Release(const AssetOperation& handle);

    // The scene data of a scene loaded by address from a bundle, for its builder; null when it has none.
    nlohmann::json SceneData(Scene scene) const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine
