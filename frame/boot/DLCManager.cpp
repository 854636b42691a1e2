/*
 * Brings the content catalogue up to date at start-up and downloads single assets on request, with
 * a progress popup for slow ones. UpdateCatalogs starts in OnAwake and sets isInitialized_ at its
 * end; each load waits for that flag before it asks for a size. A load then reports through its
 * shared result, the progress and completion events and, if wanted, an error popup. The routines
 * can outlast the manager, so a load tests a weak reference after each wait before touching
 * members.
 */
#include "frame/boot/DLCManager.h"

#include <utility>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/BlockingPopupBehaviour.h"
#include "frame/ui/DownloaderPopupBehaviour.h"
#include "frame/ui/PopupFactory.h"

namespace {

// Counts one running download for as long as it lives, also when its routine is stopped half-way.
class DownloadCount {
public:
    explicit DownloadCount(engine::Ref<DLCManager> owner, int& counter) : owner_(owner), counter_(counter) {
        ++counter_;
    }
    ~DownloadCount() {
        // The counter is a field of the manager, so it may be written only while the manager
        // lives.
        if (owner_) --counter_;
    }
    DownloadCount(const DownloadCount&) = delete;
    DownloadCount& operator=(const DownloadCount&) = delete;

private:
    engine::Ref<DLCManager> owner_;
    int& counter_;
};

}  // namespace

void DLCManager::OnAwake() {
    StartRoutine(UpdateCatalogs());
}

void DLCManager::OnSingletonDestroy() {
    // Popups are not owned by this manager and would stay on screen after it is gone.
    if (BlockingPopupBehaviour* popup = catalogueErrorPopup_.Get()) popup->Close();
    CloseDownloadPopup();
}

engine::Routine DLCManager::UpdateCatalogs() {
    // The error popup's title is localised.
    const engine::WaitUntil textsLoaded{[] {
        const LocalizationManager* texts = LocalizationManager::instance();
        return texts != nullptr && texts->localizationManagerLoaded();
    }};
    co_await textsLoaded;

    engine::AssetCatalogue& catalogue = engine::AssetCatalogue::Current();
    engine::Task<engine::CatalogueCheckResult> check = catalogue.CheckForCatalogUpdates();
    co_await check;
    // Two kinds of failure share the other branch: a task that did not complete successfully has
    // an error message, one that did may still carry a result reporting a failed check.
    if (check.IsCompletedSuccessfully() && check.Result().succeeded) {
        cataloguesWithUpdates_ = check.Result().catalogues;
        isCatalogUpdated_ = true;
    } else {
        const std::string why = check.IsCompletedSuccessfully() ? check.Result().error : check.ErrorMessage();
        engine::Log::Error("DLCManager: the content catalogue check failed: " + why);
        if (PopupFactory* factory = PopupFactory::instance())
            catalogueErrorPopup_ = factory->ShowErrorBlockingPopup(CatalogueCheckFailedText);
    }

    // The list is filled only by a successful check, so a failed one goes on without an update.
    if (!cataloguesWithUpdates_.empty()) {
        engine::Task<bool> update = catalogue.UpdateCatalogs(cataloguesWithUpdates_);
        co_await update;
        if (!update.IsCompletedSuccessfully() || !update.Result())
            engine::Log::Error("DLCManager: the content catalogue could not be updated");
    }
    // Set after a failure too; otherwise loads waiting for the catalogue would never go on.
    isInitialized_ = true;
}

engine::Routine DLCManager::LoadAssetWithProgress(std::string assetReference, bool showErrorPopup,
                                                  std::shared_ptr<bool> succeeded) {
    // This routine may run nested in another manager's routine: it checks that this manager still lives
    // after every wait.
    const engine::Ref<DLCManager> self(this);
    // Created before the first wait, so a load still waiting for the catalogue is already counted.
    const DownloadCount counting(self, downloads_);
    // A downloadable address is known only once the start-up's catalogue check and update have ended (a
    // first run has no catalogue in use before), so a load asked for earlier (the intro match's arena, whose
    // match-making starts with the login) waits for them instead of failing.
    const engine::WaitUntil catalogueReady{[self] { return !self || self->isInitialized_; }};
    // The condition also holds when the manager is gone, so that the routine wakes up and can
    // leave.
    co_await catalogueReady;
    if (!self) co_return;
    engine::AssetCatalogue& catalogue = engine::AssetCatalogue::Current();
    const auto finish = [&](bool ok) {
        // The shared result is written before the event is raised, so a listener can already read
        // it. Neither happens when the routine leaves because the manager was destroyed.
        if (succeeded) *succeeded = ok;
        completionEvent.Raise(ok);
    };

    engine::AssetHandle<std::int64_t> sizing = catalogue.GetDownloadSizeAsync(assetReference);
    co_await sizing;
    if (!self) co_return;
    const bool sized = sizing.HasResult();
    // Value and error text are read before the handle is released below.
    const std::int64_t size = sized ? sizing.Result() : 0;
    if (!sized)
        engine::Log::Error("DLCManager: no download size for \"" + assetReference + "\": " + sizing.Error());
    catalogue.Release(sizing);
    // Nothing left to download: success is reported at once, without delay, popup or progress.
    if (sized && size <= 0) {
        finish(true);
        co_return;
    }

    bool ok = false;
    // Without a size no download is tried; ok stays false and the load ends as a failure.
    if (sized) {
        engine::AssetOperation download = catalogue.DownloadDependenciesAsync(assetReference);
        // The download is already running during this wait, so one that finishes within the delay
        // never shows the popup.
        co_await engine::WaitSeconds{PopupDelaySeconds};
        if (!self) co_return;
        if (!download.IsDone()) {
            const std::int64_t total = download.GetDownloadStatus().totalBytes;
            // The size asked for earlier stands in while the download does not report a total yet.
            ShowDownloadPopup(total > 0 ? total : size);
        }
        float lastShown = 0.0f;
        while (!download.IsDone()) {
            const float fraction = download.PercentComplete();
            // lastShown moves only when a step is reported, so small steps add up until the
            // difference is large enough to show. The event is raised even if there is no popup.
            if (ShouldShowProgress(fraction, lastShown)) {
                if (DownloaderPopupBehaviour* popup = _downloaderPopup.Get())
                    popup->SetProgress(fraction, download.GetDownloadStatus().downloadedBytes);
                lastShown = fraction;
                progressEvent.Raise(fraction);
            }
            co_await engine::EndOfFrame{};
            if (!self) co_return;
        }
        // Also reached when no popup was opened; the empty reference makes the call do nothing.
        CloseDownloadPopup();
        ok = download.Status() == engine::AssetOperationStatus::Succeeded;
        if (ok) {
            catalogue.Release(download);
        } else {
            engine::Log::Error("DLCManager: the content of \"" + assetReference +
                               "\" could not be downloaded: " + download.Error());
        }
    }
    finish(ok);
    // The caller has its result before the popup appears, and the popup's action needs no instance
    // of this manager.
    if (!ok && showErrorPopup) {
        if (PopupFactory* factory = PopupFactory::instance())
            factory->ShowSimpleErrorPopup(DownloadFailedText, &DLCManager::ReloadGame);
    }
}

void DLCManager::ShowDownloadPopup(std::int64_t totalBytes) {
    PopupFactory* factory = PopupFactory::instance();
    if (factory == nullptr) {
        engine::Log::Warning("DLCManager: no popup factory for the download popup");
        // The download itself goes on without a popup.
        return;
    }
    _downloaderPopup = factory->ShowDownloader(totalBytes);
}

void DLCManager::CloseDownloadPopup() {
    if (DownloaderPopupBehaviour* popup = _downloaderPopup.Get()) popup->DisableObject();
    // Forgetting the popup makes a second call harmless, such as the one on destruction after a
    // finished download.
    _downloaderPopup.Reset();
}

void DLCManager::ReloadGame() {
    GlobalCallbacks::OnRebootGame.NotifyAction();
}
