#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/PersistentSingleton.h"

class BasePopup;
class BlockingPopupBehaviour;
class DownloaderPopupBehaviour;
class GenericPopupBehavior;
class LoadingPanel;
class MainMenuTriggeredBundlePopup;
class RateUsPopupBehaviour;
class SceneTransitionPopupBehaviour;
class SimpleFPSCounter;
class SimplePopupBehaviour;
class SimpleTemporaryPopupBehaviour;

namespace Online::Server::Models {
struct BundlePormotionPopupData;
}

// Builds every standard popup of the game from its templates, owns the request-counted loading panel and the
// scene-transition curtain, and blocks the scene's UI input in its own name while its popups are up.
//
// Titles and descriptions are markup: localised texts may carry tags. Text that comes from outside the game
// (server messages, player names) must go through engine::RichText::Escape before it is handed in.
//
// Input blocks: every block is the factory's (one source for all its popups, so counts add up), and each
// popup releases only the count taken for it, once. Popups that take none (the yes/no questions, the popups
// built hidden for the queue) release none, so closing one never unblocks input under another popup.
class PopupFactory : public PersistentSingleton<PopupFactory> {
public:
    using Callback = std::function<void()>;
    using IntCallback = std::function<void(int)>;
    using BaseShopItemModel = Online::Server::Models::BaseShopItemModel;
    using BundlePormotionPopupData = Online::Server::Models::BundlePormotionPopupData;

    // Scene data: the popup canvas and the templates (registered template names).
    engine::Ref<engine::Canvas> canvas;
    std::string SimplePopupRef;
    std::string SimpleTemporaryPopupRef;
    std::string GenericPopupRef;
    std::string GenericPlayWithGems;
    std::string GenericPopupExpandedRef;
    std::string BlockingPopupRef;
    std::string SimpleBlockingPopupRef;
    std::string UpdatePopupRef;
    std::string RateUsPopupRef;
    std::string DownloaderPopupRef;
    engine::Ref<LoadingPanel> loadingPanel;
    engine::Ref<SceneTransitionPopupBehaviour> sceneTransitionPopup;
    engine::Ref<SimpleFPSCounter> fpsCounter;  // switched by the developer panels

    SimplePopupBehaviour* ShowSimplePopup(const std::string& title, const std::string& description,
                                          Callback onOkAction);
    SimplePopupBehaviour* ShowSimpleErrorPopup(const std::string& description, Callback onOkAction);
    SimplePopupBehaviour* ShowBlockingSimplePopup(const std::string& title, const std::string& description,
                                                  Callback onOkAction);
    // Stays up after OK; each OK runs the action again.
    SimplePopupBehaviour* ShowVersionUpdatePopup(const std::string& title, const std::string& description,
                                                 Callback onOkAction);
    GenericPopupBehavior* ShowGenericPopup(const std::string& title, const std::string& description,
                                           Callback onYesAction, Callback onNoAction);
    GenericPopupBehavior* ShowGenericPlayWithGems(const std::string& title, const std::string& description,
                                                  Callback onYesAction, Callback onNoAction);
    GenericPopupBehavior* ShowGenericExpandedPopup(const std::string& title, const std::string& description,
                                                   Callback onYesAction, Callback onNoAction);
    // No buttons: the caller closes it with Close().
    BlockingPopupBehaviour* ShowBlockingPopup(const std::string& title, const std::string& description);
    BlockingPopupBehaviour* ShowErrorBlockingPopup(const std::string& description);
    RateUsPopupBehaviour* ShowRateUs(IntCallback onFinished);
    DownloaderPopupBehaviour* ShowDownloader(std::int64_t totalBytes);
    // popupTemplate: the registered template of the offer.
    MainMenuTriggeredBundlePopup* ShowMainMenuTriggeredPopup(BaseShopItemModel* itemModel,
                                                             BundlePormotionPopupData* promoData,
                                                             const std::string& popupTemplate);
    // Built hidden, for the popup queue (ShowAfterInitialize shows them); they take no input block.
    SimplePopupBehaviour* GetSimplePopup(const std::string& title, const std::string& description,
                                         Callback onOkAction);
    GenericPopupBehavior* GetGenericPopup(const std::string& title, const std::string& description,
                                          Callback onYesAction, Callback onNoAction);
    void ShowSimpleTemporaryPopup(const std::string& message);

    void ShowServerCallSpinner(bool showInstant);
    void HideServerCallSpinner();

    // On the input blocker of the scene's panel container, while one exists.
    void BlockUIInput();
    void UnblockUIInput();

    void ShowSceneTransition(Callback showFinished, bool showProgressBar);
    void HideSceneTransition();
    void RegisterSceneTransitionListeners();

protected:
    void OnAwake() override;
    // The factory lives for the whole run: a soft reboot keeps everything (the reboot registers the curtain's
    // listeners again itself).
    void ResetInstance() override {}

private:
    template <class T>
    T* Build(const std::string& templateName);
    GenericPopupBehavior* ShowGeneric(const std::string& templateName, const std::string& title,
                                      const std::string& description, Callback onYesAction,
                                      Callback onNoAction);
    // Takes one count of the factory's block for the popup.
    void TakeBlockFor(BasePopup* popup);
};

// One request of the factory's server-call spinner, given back by Hide or, on any other way out, when it
// goes: the factory outlives soft reboots, so a request left behind would keep its count for ever.
class ServerCallSpinner {
public:
    explicit ServerCallSpinner(bool showInstant) : factory_(PopupFactory::instance()) {
        if (PopupFactory* factory = factory_.Get()) factory->ShowServerCallSpinner(showInstant);
    }
    ~ServerCallSpinner() { Hide(); }
    ServerCallSpinner(const ServerCallSpinner&) = delete;
    ServerCallSpinner& operator=(const ServerCallSpinner&) = delete;

    void Hide() {
        if (PopupFactory* factory = factory_.Get()) factory->HideServerCallSpinner();
        factory_.Reset();
    }

private:
    engine::Ref<PopupFactory> factory_;
};
