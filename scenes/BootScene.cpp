/*
 * Assembles the first scene of the game in code. BuildBoot registers the interface templates, sets
 * up the content catalogue, then creates the camera, the popup factory, the long-lived managers,
 * the reboot object and finally the splash screen. That order matters, because managers may ask
 * for templates or popups as soon as they start and the splash relies on what was created before
 * it. The name of the menu scene is kept here too and is handed to the transition manager during
 * boot, so a different name has to be set before the scene is built.
 */
#include "scenes/BootScene.h"

#include <memory>
#include <utility>

#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "frame/boot/DLCManager.h"
#include "frame/boot/EnvironmentConfig.h"
#include "frame/boot/InterruptManager.h"
#include "frame/boot/LowMemoryHandler.h"
#include "frame/boot/RebootManager.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/boot/SceneTransitionOwnershipHandler.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/helpers/CameraScreenshot.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/performance/ApplicationSettings.h"
#include "frame/performance/GamePerformanceOptionsManager.h"
#include "frame/performance/RenderTextureManager.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/sound/GlobalAudioListener.h"
#include "frame/sound/SoundManager.h"
#include "frame/ui/GlobalCultureInvariant.h"
#include "frame/ui/PopupQueueManager.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "match/presentation/CharacterLoadingManager.h"
#include "match/presentation/GearLoadingManager.h"
#include "menus/shell/NotificationDotsManager.h"
#include "meta/economy/BundlePromotionManager.h"
#include "meta/economy/InventoryManager.h"
#include "meta/economy/PurchaseManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/BattlePassAssetManager.h"
#include "meta/progress/DailyChallengesManager.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/MessagesManager.h"
#include "meta/progress/RateUsManager.h"
#include "online/AzureSdkEndpoints.h"
#include "online/SpriteDownloader.h"
#include "online/session/AzureOnlineManager.h"
#include "scenes/BattlePassTemplates.h"
#include "scenes/DailyChallengeTemplates.h"
#include "scenes/EconomyDetailsTemplates.h"
#include "scenes/EventMenuTemplates.h"
#include "scenes/LeagueCarouselTemplates.h"
#include "scenes/ModelTemplates.h"
#include "scenes/SceneBuildHelpers.h"
#include "scenes/SceneCatalogue.h"
#include "scenes/SplashScreenLoader.h"
#include "scenes/TosContainer.h"
#include "scenes/UiTemplates.h"
#include "services/AdsManager.h"
#include "services/AnalyticsSdkManager.h"
#include "services/AttributionManager.h"
#include "services/ConsentManager.h"
#include "services/EventStreamTrackingManager.h"
#include "services/LocalNotificationsManager.h"
#include "services/PlaytimeManager.h"
#include "services/PushNotificationsPermission.h"
#include "services/PushServiceManager.h"
#include "services/SnsManager.h"
#include "services/SocialSdkManager.h"
#include "services/TrackingManager.h"
#include "services/UniqueEventsTracker.h"
#include "services/mirelon/AnalyticsApiHost.h"

using engine::Color;
using engine::GameObject;

namespace scenes {
namespace {

// Holds the one stored menu scene name. As a local static it is created on first use, so it can be
// set or read early, even from another file's static initialisation. Without a call to
// SetMenuSceneName it stays "MainMenu".
std::string& MenuSceneSetting() {
    static std::string name = "MainMenu";
    return name;
}

// Gives a manager its own named child under the container, so it shares the container's lifetime.
// The component is returned so the caller can fill its fields, but those values arrive after
// AddComponent has finished: code that T runs while being added cannot see them yet.
template <class T>
T* AddManager(GameObject* container, const std::string& name) {
    return GameObject::Create(name, container->transform())->AddComponent<T>();
}

// The content catalogue lives beside the game configuration on the static-content server, unless the
// game was told otherwise.
void ConfigureContentCatalogue() {
    // Only an empty address is replaced, so one set earlier wins, and running the boot scene again
    // keeps the address already in use.
    engine::AssetCatalogue& catalogue = engine::AssetCatalogue::Current();
    if (catalogue.StaticContentBaseUrl().empty())
        catalogue.SetStaticContentBaseUrl(AzureSdkEndpoints::cdnEndpointBaseUrl());
}

// Creates the managers one after another in the order written. A manager that looks for another
// while being added cannot count on those further down, so keep dependencies above their users
// when inserting one. The container is returned because BuildBoot hands it to the reboot manager.
GameObject* BuildCoreManagers() {
    GameObject* core = GameObject::Create("CoreManagers");
    // Keeps the container, and with it every manager below it, alive when the menu or a match
    // scene replaces this one.
    engine::DontDestroyOnLoad(core);

    AddManager<GlobalCultureInvariant>(core, "GlobalCultureInvariant");
    AddManager<PlayerPreferencesManager>(core, "PlayerPreferencesManager");
    AddManager<AnimationCurveHolder>(core, "AnimationCurveHolder");
    AddManager<LocalizationManager>(core, "LocalizationManager");
    AddManager<SoundManager>(core, "SoundManager");
    // Built by hand because both components have to share one object, while AddManager creates a
    // new object for each component.
    GameObject* listener = GameObject::Create("AudioListener", core->transform());
    listener->AddComponent<engine::AudioListener>();
    listener->AddComponent<GlobalAudioListener>();
    AddManager<ApplicationSettings>(core, "ApplicationSettings");
    AddManager<GamePerformanceOptionsManager>(core, "GamePerformanceOptionsManager");
    AddManager<RenderTextureManager>(core, "RenderTextureManager");
    auto* uiTemplates = AddManager<UIPrefabsReferenceManager>(core, "UIPrefabsReferenceManager");
    // Shipped data is optional: if it cannot be loaded, the field keeps its default and boot
    // continues. The loaded value is moved into the shared pointer, which avoids a copy.
    if (std::optional<CharacterUIData> characterViews = CharacterUIData::LoadShipped())
        uiTemplates->characterUIData = std::make_shared<CharacterUIData>(std::move(*characterViews));
    AddManager<CameraScreenshot>(core, "CameraScreenshot");
    AddManager<PopupQueueManager>(core, "PopupQueueManager");
    AddManager<InterruptManager>(core, "InterruptManager");
    AddManager<LowMemoryHandler>(core, "LowMemoryHandler");
    AddManager<DLCManager>(core, "DLCManager");

    auto* transitions = AddManager<SceneTransitionManager>(core, "SceneTransitionManager");
    // A failed load is reported but does not stop the boot; the manager is then left without
    // arenas.
    if (std::optional<EnvironmentConfig> arenas = EnvironmentConfig::LoadShipped())
        transitions->environment = std::make_shared<const EnvironmentConfig>(std::move(*arenas));
    else
        engine::Log::Error("Boot: the arenas could not be read; matches cannot start");
    // Reads the name at this moment. A later SetMenuSceneName does not reach this manager through
    // this line until the boot scene is built again.
    transitions->menuSceneName = MenuSceneName();
    AddManager<SceneTransitionOwnershipHandler>(core, "SceneTransitionOwnershipHandler");

    // The tracking manager is created well before the analytics destinations further down, since
    // those register with it.
    AddManager<ConsentManager>(core, "ConsentManager");
    AddManager<TrackingManager>(core, "TrackingManager");
    AddManager<UniqueEventsTracker>(core, "UniqueEventsTracker");
    AddManager<AttributionManager>(core, "AttributionManager");
    AddManager<SocialSdkManager>(core, "SocialSdkManager");
    AddManager<SnsManager>(core, "SnsManager");
    AddManager<AdsManager>(core, "AdsManager");
    AddManager<LocalNotificationsManager>(core, "LocalNotificationsManager");
    AddManager<PushNotificationsPermission>(core, "PushNotificationsPermission");
    AddManager<PushServiceManager>(core, "PushServiceManager");
    AddManager<PlaytimeManager>(core, "PlaytimeManager");
    // The analytics destinations; each registers with the tracking manager once it may.
    AddManager<AnalyticsSdkManager>(core, "AnalyticsSdkManager");
    AddManager<EventStreamTrackingManager>(core, "EventStreamTrackingManager");
    AddManager<Mirelon::AnalyticsApiHost>(core, "AnalyticsApiHost");

    AddManager<AzureOnlineManager>(core, "AzureOnlineManager");
    AddManager<SpriteDownloader>(core, "SpriteDownloader");

    // The model loaders; without their data every model load yields none (logged), the game goes on.
    std::string error;
    // The loader component is added even when its data fails to load, so code that looks for it
    // still finds one. The data is shared as const, so its users read one common copy that they
    // cannot change.
    auto* characters = AddManager<CharacterLoadingManager>(core, "CharacterLoadingManager");
    if (std::optional<CharacterData> data = CharacterData::LoadShipped(error))
        characters->characterData = std::make_shared<const CharacterData>(std::move(*data));
    auto* gear = AddManager<GearLoadingManager>(core, "GearLoadingManager");
    if (std::optional<GearData> data = GearData::LoadShipped(error))
        gear->gearData = std::make_shared<const GearData>(std::move(*data));

    AddManager<GameplayManagerHost>(core, "GameplayManagerHost");
    AddManager<FTUEManager>(core, "FTUEManager");
    AddManager<InventoryManager>(core, "InventoryManager");
    AddManager<MessagesManager>(core, "MessagesManager");
    AddManager<DailyChallengesManager>(core, "DailyChallengesManager");
    AddDailyChallengesAssetsManager(core);
    AddManager<NotificationDotsManager>(core, "NotificationDotsManager");
    AddManager<RateUsManager>(core, "RateUsManager");
    // The screens' template sets; the shipped ones are empty until the screens bring their designs.
    auto* battlePass = AddManager<BattlePassAssetManager>(core, "BattlePassAssetManager");
    // These paths name the sets the manager works from. An address listed in a set is resolved
    // through the catalogue, so it has to match a registered one, such as battlepass/Goals/Reward
    // from RegisterBattlePassTemplates.
    battlePass->battlePassMenuData = "ui/battlepass/Menus.json";
    battlePass->battlePassWidgetData = "ui/battlepass/Widgets.json";
    battlePass->battlePassRulesData = "ui/battlepass/Rules.json";
    battlePass->battlePassPurchasesData = "ui/battlepass/Purchases.json";
    battlePass->battlePassRewardData = "ui/battlepass/Rewards.json";
    AddManager<BundlePromotionManager>(core, "BundlePromotionManager")->bundlePromotionAssetData =
        "ui/offers/BundlePromotionPopups.json";
    AddManager<PurchaseManager>(core, "PurchaseManager");
    AddLeagueCarouselPreloader(core);
    return core;
}

// The splash canvas: a backdrop, the progress display (hidden until the privacy checks are done) and the
// terms box (hidden until needed).
void BuildSplash() {
    using build::AddButton;
    using build::AddLabel;
    using build::Node;
    using build::Stretched;

    GameObject* canvas = build::ScreenCanvas("Splash");
    build::AddPlainImage(Stretched("Backdrop", canvas->transform()), Color{0.05f, 0.2f, 0.1f, 1.0f});
    AddLabel(canvas->transform(), "Title", "FREE KICK DUEL", {900.0f, 160.0f}, {0.0f, 620.0f}, 96.0f);
    // The loader sits on the canvas and not on LoadingContainer, so it keeps running while that
    // container is hidden.
    auto* splash = canvas->AddComponent<SplashScreenLoader>();

    GameObject* loading = Stretched("LoadingContainer", canvas->transform());
    GameObject* bar = Node("ProgressBar", loading->transform(), {800.0f, 40.0f}, {0.0f, -600.0f});
    build::AddPlainImage(bar, Color{0.1f, 0.1f, 0.1f, 1.0f});
    GameObject* fill = Stretched("Fill", bar->transform());
    engine::Image* fillImage = build::AddPlainImage(fill, Color{0.3f, 0.8f, 0.35f, 1.0f});
    // The same kind of bar as in the battle pass: the type must be Filled for the amount to have
    // an effect, and it starts empty.
    fillImage->SetType(engine::Image::Type::Filled);
    fillImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fillImage->SetFillAmount(0.0f);
    engine::Label* step =
        AddLabel(loading->transform(), "LoadingText", "", {800.0f, 60.0f}, {0.0f, -680.0f}, 32.0f);
    // The loader reaches its display only through these fields; it gets the fill itself, the step
    // label and the container that hides both.
    splash->fillProgress = fillImage;
    splash->loadingTextLabel = step;
    splash->loadingContainer = loading;

    GameObject* box = Node("TermsBox", canvas->transform(), {900.0f, 700.0f});
    build::AddPlainImage(box, Color{0.12f, 0.16f, 0.28f, 1.0f});
    // Placed on the canvas and not on the box, because the box is switched off below and a
    // component on it would go inactive too.
    auto* terms = canvas->AddComponent<TosContainer>();
    terms->container = box;
    // The button callbacks each keep a copy of this reference instead of the raw pointer. They can
    // outlive the component, and the check on Get() turns a tap after it is gone into a no-op.
    const engine::Ref<TosContainer> termsRef(terms);
    AddLabel(box->transform(), "Text", "Please read and accept our terms to play.", {800.0f, 200.0f},
             {0.0f, 180.0f});
    // The first two buttons only open a document; accepting is left to the third, which calls
    // OnClick.
    AddButton(box->transform(), "TermsOfService", "Terms of Service", {600.0f, 100.0f}, {0.0f, 20.0f},
              Color{0.16f, 0.45f, 0.9f, 1.0f}, [termsRef] {
                  if (TosContainer* t = termsRef.Get()) t->OnTosClick();
              });
    AddButton(box->transform(), "PrivacyPolicy", "Privacy Policy", {600.0f, 100.0f}, {0.0f, -100.0f},
              Color{0.16f, 0.45f, 0.9f, 1.0f}, [termsRef] {
                  if (TosContainer* t = termsRef.Get()) t->OnPpClick();
              });
    AddButton(box->transform(), "Accept", "Accept", {400.0f, 110.0f}, {0.0f, -250.0f},
              Color{0.2f, 0.7f, 0.3f, 1.0f}, [termsRef] {
                  if (TosContainer* t = termsRef.Get()) t->OnClick();
              });
    // Switched off once its children are in place, so the terms do not flash up before the loader
    // asks for them through tosContainer.
    box->SetActive(false);
    splash->tosContainer = terms;
}

// The registrations come first because the popup factory below is looked up by template name, and
// managers may request further templates when they start. They all write to the same current
// catalogue. The scene argument is not needed and stays unnamed.
void BuildBoot(engine::Scene) {
    RegisterUiTemplates();
    ConfigureContentCatalogue();
    RegisterModelTemplates(engine::AssetCatalogue::Current());
    RegisterOfferTemplates(engine::AssetCatalogue::Current());
    RegisterEventRowTemplates(engine::AssetCatalogue::Current());
    RegisterBattlePassTemplates(engine::AssetCatalogue::Current());

    build::MainCamera();
    // Outside the container: the factory lives for the whole run, so a reboot's curtain stays on screen.
    // It comes before the managers, whose start (the consent form among them) may already show a popup.
    engine::Templates::Instantiate(kPopupFactoryTemplate);
    GameObject* core = BuildCoreManagers();
    // A root object of its own, not a child of CoreManagers: the reboot manager is given that
    // container, and removing it must not remove the object that is carrying out the reboot.
    GameObject* reboot = GameObject::Create("RebootManager");
    reboot->AddComponent<RebootManager>()->coreManagersContainer = core;
    // Comes last, so the managers already exist when the splash loader starts.
    BuildSplash();
}

}  // namespace

// Only ties the builder to the scene; nothing is created until the scene is loaded. Between this
// call and that load there is still time to choose another menu scene.
void RegisterBootScene() {
    engine::SceneManager::RegisterScene(kFirstScene, 0, BuildBoot);
}

// Has to run before the boot scene is built, since BuildCoreManagers reads the name there. The
// name is not checked, so an empty or unregistered one is stored as it is.
void SetMenuSceneName(std::string name) {
    MenuSceneSetting() = std::move(name);
}

// Returns a reference to the stored string, so its content changes with the next SetMenuSceneName;
// copy it to keep the old name.
const std::string& MenuSceneName() {
    return MenuSceneSetting();
}

}  // namespace scenes
