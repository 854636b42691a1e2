#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/MainMenuTriggeredBundlePopup.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/SceneTransitionPopupBehaviour.h"
#include "frame/ui/UIPanelAnimation.h"
#include "menus/shell/BottomBarButton.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "meta/MetaTestSupport.h"
#include "scenes/BootScene.h"
#include "scenes/MenuScene.h"
#include "scenes/SceneBuildHelpers.h"
#include "support/LeagueMatches.h"
#include "support/OpenPopups.h"

namespace menu_test {

using engine::GameObject;

// A screen of a later menu issue, as a plain panel: it keeps the options it was opened with, scales in and
// out like a popup, and its back action closes it (as every screen with a close button will).
class PlainScreen : public BaseUIPanel {
public:
    void Init(UIPanelOptionsPtr options) override {
        lastOptions = std::move(options);
        ++inits;
    }
    void EscapeButtonAction() override {
        ++escapes;
        OnCloseButtonClick();
    }

    UIPanelOptionsPtr lastOptions;
    int inits = 0;
    int escapes = 0;
};

inline constexpr const char* kTestMenu = "MenuWithPlainScreens";

// The menu scene as built for the game, plus plain panels for the screens the navigation tests open.
inline void BuildTestMenu(engine::Scene) {
    MainMenuUIContainer* container = scenes::BuildMenuScene();
    engine::Transform* panels = engine::GameObject::Find("MenuUI")->transform()->Find("Panels");
    const auto plain = [&](UIPanel id) {
        GameObject* go = scenes::build::Stretched(std::string("Plain") + UIPanelName(id), panels);
        auto* panel = go->AddComponent<PlainScreen>();
        panel->myPanelType = id;
        GameObject* root = scenes::build::Stretched("Container", go->transform());
        auto* animation = root->AddComponent<UIPanelAnimation>();
        animation->settings.animationType = UIPanelAnimation::AnimationType::Symmetrical;
        panel->animations.emplace_back(animation);
        panel->container = root;
        return engine::Ref<BaseUIPanel>(panel);
    };
    container->shopMenu = plain(UIPanel::ShopMenu);
    container->eventMenu = plain(UIPanel::EventMenu);
    container->loadingMatchMenu = plain(UIPanel::LoadingMatchMenu);
    container->characterMenuMainPanel = plain(UIPanel::CharacterMenu_Main);
    container->characterMenuGearPanel = plain(UIPanel::CharacterMenu_Gear);
    container->bagRewardsPopup = plain(UIPanel::BagRewardsPopup);
    container->mainMenuBagsPanel = plain(UIPanel::MainMenuBagsPanel);
    container->leagueCarouselScreen = plain(UIPanel::LeaguesMenuCarousel);
    container->changeNamePopup = plain(UIPanel::ChangeNamePopup);
}

// The game booted against the stand-in to its menu: the shipped menu scene, or (withPlainScreens) the same
// with plain panels for the shop, events, loading-match, character, gear, bag-rewards, bag-slots, league and
// change-name screens.
class MenuE2E : public meta_test::MetaE2E {
public:
    void SetUp() override {
        MetaE2E::SetUp();
        engine::SceneManager::RegisterScene(kTestMenu, BuildTestMenu);
    }
    void TearDown() override {
        scenes::SetMenuSceneName(scenes::kMenuScene);
        MetaE2E::TearDown();
    }

    const char* MenuName() const { return withPlainScreens ? kTestMenu : scenes::kMenuScene; }

    void ReachTheMenu() {
        scenes::SetMenuSceneName(MenuName());
        Launch();
        ASSERT_TRUE(RunUntil([&] {
            return Loaded(MenuName()) && !Loaded(scenes::kFirstScene) && Host() && Host()->IsInitialized();
        }));
        ASSERT_TRUE(RunUntil([&] { return !Menu()->IsShowingStartingPanels(); }, 60));
        Settled();
    }

    void Frame() { Run(); }
    // A few frames more, for panel animations and the highlight to end.
    void Settled(int frames = 30) {
        for (int i = 0; i < frames; ++i) Run();
    }
    void RunSeconds(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) Run();
    }

    static MainMenuUIContainer* Menu() { return MainMenuUIContainer::Menu(); }
    static std::vector<UIPanel> Open() {
        MainMenuUIContainer* menu = Menu();
        return menu ? menu->GetActivePanels() : std::vector<UIPanel>{};
    }
    static std::vector<UIPanel> Sorted(std::vector<UIPanel> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    template <class T = PlainScreen>
    static T* Panel(UIPanel id) {
        return Menu()->GetPanel<T>(id);
    }

    static GameObject* Find(const std::string& path) {
        GameObject* root = GameObject::Find("MenuUI");
        engine::Transform* found = root ? root->transform()->Find(path) : nullptr;
        return found ? found->gameObject() : nullptr;
    }
    static BottomBarButton* Entry(const std::string& name) {
        GameObject* go = Find("Panels/BottomBar/Container/" + name);
        return go ? go->GetComponent<BottomBarButton>() : nullptr;
    }

    void TapEntry(const std::string& name) { Tap(Find("Panels/BottomBar/Container/" + name + "/TouchArea")); }

    // At the menu with what the start-of-menu checks opened (the options screen, the last period's
    // standings) closed again.
    void ReachHome() {
        ReachTheMenu();
        Settled();
        Menu()->ClosePanel(UIPanel::DivisionStandings);
        Menu()->ClosePanel(UIPanel::OptionsMenu);
        CloseOffers();
        Settled();
    }
    // The shop's offer that greets the player at menu entry, closed as the player would.
    static void CloseOffers() {
        for (MainMenuTriggeredBundlePopup* offer : test_support::OpenPopups<MainMenuTriggeredBundlePopup>())
            offer->DisableObject();
    }

    // The menu scene loaded anew, as after a match; true once its start-up has ended.
    bool ReenterTheMenu() {
        const engine::Ref<MainMenuUIContainer> before(Menu());
        SceneTransitionManager::instance()->ActivateMenuScene();
        return RunUntil([&] { return !before && Menu() && !Menu()->IsShowingStartingPanels(); }, 600);
    }

    bool PlayLeagueMatch(const std::string& local, const std::string& opponent) {
        return test_support::PlayLeagueMatch(
            [this](const std::function<bool()>& done) { return RunUntil(done); }, local, opponent);
    }

    void PressEscape() {
        engine::Input::InjectKey(engine::KeyCode::Escape, true);
        Run();
        engine::Input::InjectKey(engine::KeyCode::Escape, false);
        Run();
    }

    static bool CurtainShown() {
        const PopupFactory* factory = PopupFactory::instance();
        const SceneTransitionPopupBehaviour* curtain =
            factory ? factory->sceneTransitionPopup.Get() : nullptr;
        return curtain != nullptr && curtain->isShowing;
    }

    bool withPlainScreens = true;
};

}  // namespace menu_test
