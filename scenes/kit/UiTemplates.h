#pragma once

namespace scenes {

// The frame's UI templates: popups, the loading panel, the scene-transition curtain, the panel overlay, the
// substitute ad panel and the popup factory that holds the popup templates.
inline constexpr const char* kSimplePopupTemplate = "frame/SimplePopup";
inline constexpr const char* kSimpleBlockingPopupTemplate = "frame/SimpleBlockingPopup";
inline constexpr const char* kUpdatePopupTemplate = "frame/UpdatePopup";
inline constexpr const char* kGenericPopupTemplate = "frame/GenericPopup";
inline constexpr const char* kGenericPlayWithGemsTemplate = "frame/GenericPlayWithGemsPopup";
inline constexpr const char* kGenericPopupExpandedTemplate = "frame/GenericPopupExpanded";
inline constexpr const char* kBlockingPopupTemplate = "frame/BlockingPopup";
inline constexpr const char* kRateUsPopupTemplate = "frame/RateUsPopup";
inline constexpr const char* kDownloaderPopupTemplate = "frame/DownloaderPopup";
inline constexpr const char* kSimpleTemporaryPopupTemplate = "frame/SimpleTemporaryPopup";
inline constexpr const char* kLoadingPanelTemplate = "frame/LoadingPanel";
inline constexpr const char* kSceneTransitionTemplate = "frame/SceneTransitionCurtain";
inline constexpr const char* kContainerOverlayTemplate = "frame/ContainerOverlay";
inline constexpr const char* kDummyRewardedAdPopupTemplate = "frame/DummyRewardedAdPopup";
// The factory with its popup canvas, loading panel and curtain, and every popup template name set.
inline constexpr const char* kPopupFactoryTemplate = "frame/PopupFactory";

// Registers the templates above (idempotent: registering again replaces the builders).
void RegisterUiTemplates();

}  // namespace scenes
