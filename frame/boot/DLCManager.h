#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"
#include "frame/ui/BlockingPopupBehaviour.h"
#include "frame/ui/DownloaderPopupBehaviour.h"

// The downloadable content: brings the remote content catalogue up to date at start-up and makes the
// content of one asset local with a progress popup. A download that fails ends in a soft reboot, offered by
// a popup. Main thread only; everything runs as frame-stepped routines.
class DLCManager : public PersistentSingleton<DLCManager> {
public:
    static constexpr const char* CatalogueCheckFailedText =
        "Unable to contact server. Please try again later.";
    static constexpr const char* DownloadFailedText = "Unable to download required assets. Restarting.";
    // The popup only comes up for downloads that take longer than this (game time).
    static constexpr float PopupDelaySeconds = 0.1f;
    // The shown progress moves only when the fraction has grown by more than this factor.
    static constexpr float ProgressStepFactor = 1.05f;

    // Raised with the fraction downloaded (0 to 1) when the shown progress moves, and with the outcome when
    // a download ends. Listeners are connected by the scene.
    engine::Event<float> progressEvent;
    engine::Event<bool> completionEvent;

    // The catalogue check succeeded.
    bool IsCatalogUpdated() const { return isCatalogUpdated_; }
    // The start-up catalogue routine has ended, successfully or not.
    bool IsInitialized() const { return isInitialized_; }
    // A content download of LoadAssetWithProgress is under way.
    bool IsDownloading() const { return downloads_ > 0; }

    // Makes the content of the asset at that address local, with the progress popup for downloads that last.
    // On failure, with showErrorPopup, the failure popup offers the reboot. `succeeded`, when given,
    // receives the outcome.
    engine::Routine LoadAssetWithProgress(std::string assetReference, bool showErrorPopup,
                                          std::shared_ptr<bool> succeeded = nullptr);

    void ShowDownloadPopup(std::int64_t totalBytes);
    void CloseDownloadPopup();
    DownloaderPopupBehaviour* downloaderPopup() const { return _downloaderPopup.Get(); }

    // Raises the soft reboot.
    static void ReloadGame();

    // Whether a newly read fraction moves the shown progress (the first non-zero one always does).
    static bool ShouldShowProgress(float fraction, float lastShown) {
        return fraction > lastShown * ProgressStepFactor;
    }

protected:
    void OnAwake() override;
    // Nothing to reset: the manager keeps no handle of its own, and the rebuilt one checks again.
    void ResetInstance() override {}
    // Popups of this manager go with it; the popup factory outlives a reboot and must not keep them.
    void OnSingletonDestroy() override;

private:
    engine::Routine UpdateCatalogs();

    bool isCatalogUpdated_ = false;
    bool isInitialized_ = false;
    int downloads_ = 0;
    std::vector<std::string> cataloguesWithUpdates_;
    engine::Ref<DownloaderPopupBehaviour> _downloaderPopup;
    engine::Ref<BlockingPopupBehaviour> catalogueErrorPopup_;
};
