#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/services/IUniqueEvents.h"
#include "frame/tracking/ITrackingSink.h"
#include "frame/ui/UIInputBlocker.h"
#include "match/Initialiser.h"
#include "match/MatchTestSupport.h"
#include "match/config/ConfigMain.h"
#include "match/model/GameplayEventsController.h"
#include "match/ui/GameplayUIContainer.h"
#include "match/ui/InGameShotTimerUI.h"
#include "match/ui/InGameTutorialUIPanel.h"
#include "match/ui/InGameUIPanel.h"
#include "match/ui/MatchPanelOptions.h"
#include "scenes/kit/SceneBuildHelpers.h"
#include "scenes/match/MatchHudBuilder.h"
#include "support/UiBuild.h"

namespace hud_test {

using match_test::GameModeType;
using test_support::BuildScope;

// A panel that only says it was shown, and with what.
class StubPanel : public BaseUIPanel {
public:
    // Null before the first Init and also after an Init without options; inits tells the two
    // apart.
    UIPanelOptionsPtr lastOptions;
    int inits = 0;
    void Init(UIPanelOptionsPtr options) override {
        lastOptions = std::move(options);
        ++inits;
    }
};

// The match's container with stand-ins for the end screens, which the match's own screens fill in the game.
class TestGameplayContainer : public GameplayUIContainer {
public:
    engine::Ref<StubPanel> endGameStub;
    engine::Ref<StubPanel> endGameTourStub;

    // The two end screens are answered from the stubs, before the base class is asked; other ids
    // go through to it unchanged.
    BaseUIPanel* GetPanel(UIPanel panel) override {
        if (panel == UIPanel::EndGame) return endGameStub.Get();
        if (panel == UIPanel::TournamentEndGame) return endGameTourStub.Get();
        return GameplayUIContainer::GetPanel(panel);
    }
};

// An event's name and payload share the same index in the two vectors. The event type is dropped.
class RecordingSink : public ITrackingSink {
public:
    std::vector<std::string> names;
    std::vector<std::shared_ptr<EventObject>> payloads;
    void AddEvent(const std::string& eventName, EventType, std::shared_ptr<EventObject> data) override {
        names.push_back(eventName);
        payloads.push_back(std::move(data));
    }
};

// Reports success for repeats too and filters nothing, so a test sees each attempt that reaches
// it.
class RecordingUniqueEvents : public IUniqueEvents {
public:
    std::vector<Events> tracked;
    bool TrackUniqueEvent(Events event) override {
        tracked.push_back(event);
        return true;
    }
};

// The meta game with a tournament score to hand out.
class HudMetaLinks : public match_test::FakeMetaLinks {
public:
    // Returned for whatever match is asked about; nullopt stands for a meta game that has no score
    // to give.
    std::optional<std::int32_t> tournamentScore;
    bool introDue = false;
    std::vector<std::int32_t> steps;
    bool ShouldPlayIntroMatch() const override { return introDue; }
    std::optional<std::int32_t> TournamentFinalScore(const FreeKicksGameModeData&) const override {
        return tournamentScore;
    }
    void GameplayFtueStepEvent(std::int32_t step) override { steps.push_back(step); }
};

// The game scene's UI on a 1080 x 1920 canvas: the container with its input blocker, the HUD, the end-screen
// stand-ins, an inert initialiser holding the match model. Frames are 0.05 s; preferences in a temporary
// file.
class HudWorld : public match_test::MatchModelTest {
protected:
    static constexpr float kFrame = 0.05f;

    HudWorld() : harness(kFrame) {}

    void SetUp() override {
        // Must come first: the loadout and statistics copied below are read from the meta object
        // as the base set-up leaves it.
        MatchModelTest::SetUp();
        hudMeta->loadout = meta->loadout;
        hudMeta->totalStats = meta->totalStats;
        // From here on both names refer to the installed object, so a change made through either
        // one reaches the match.
        meta = hudMeta;
        MatchMetaLinks::Install(hudMeta);
        // The fixture's address goes into the file name, so two fixtures alive in one process do
        // not share preferences.
        prefsFile_ = std::filesystem::temp_directory_path() /
                     ("hud_prefs_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".json");
        engine::Preferences::SetFilePathForTesting(prefsFile_.string());
        // Comes after the path switch, so that the wipe falls on the temporary file.
        engine::Preferences::DeleteAll();
        ITrackingSink::SetInstance(&sink);
        IUniqueEvents::SetInstance(&unique);
    }

    void TearDown() override {
        IUniqueEvents::SetInstance(nullptr);
        ITrackingSink::SetInstance(nullptr);
        // Wipes while the temporary path is still set; with the next two lines swapped in before
        // it, the wipe would hit other preferences.
        engine::Preferences::DeleteAll();
        engine::Preferences::SetFilePathForTesting("");
        // Raises no error when no file was written, since remove just returns false for a missing
        // path.
        std::filesystem::remove(prefsFile_);
        MatchModelTest::TearDown();
    }

    // Builds the scene around the match and opens the HUD as the kick controller does.
    void Build(std::shared_ptr<FreeKicksGameModeData> model) {
        match = std::move(model);
        {
            // The references between the objects are wired inside this block, before the first
            // frame is stepped.
            BuildScope scope;
            engine::GameObject* init = engine::GameObject::Create("Initialiser");
            initialiser = init->AddComponent<Initialiser>();
            initialiser->gameModeData = match;
            ui = engine::GameObject::Create("MatchUI");
            ui->AddComponent<engine::Canvas>();
            auto* scaler = ui->AddComponent<engine::CanvasScaler>();
            auto* raycaster = ui->AddComponent<engine::GraphicRaycaster>();
            container = ui->AddComponent<TestGameplayContainer>();
            container->canvasScaler = scaler;
            engine::GameObject* blockerObject = engine::GameObject::Create("InputBlocker", ui->transform());
            blocker = blockerObject->AddComponent<UIInputBlocker>();
            engine::GameObject* layer = engine::GameObject::Create("Layer", blockerObject->transform());
            layer->AddComponent<engine::Image>();
            // The layer starts switched off. The blocker component sits on its parent, which stays
            // active.
            layer->SetActive(false);
            blocker->blocker = layer;
            blocker->raycasters.emplace_back(raycaster);
            container->inputBlocker = blocker;
            // A virtual call, so a derived fixture can add widgets here; ui is already set at this
            // point, the stubs are not.
            panel = BuildPanel(ui->transform());
            container->topBar = panel;
            container->endGameStub = Stub(UIPanel::EndGame);
            container->endGameTourStub = Stub(UIPanel::TournamentEndGame);
        }
        harness.Step();
        container->ShowPanel(UIPanel::InGame);
        harness.Step();
    }

    // The HUD and whatever widgets a test gives it.
    virtual InGameUIPanel* BuildPanel(engine::Transform* parent) {
        // Only the panel type and the container are filled in; the score blocks, banner and other
        // widget references stay as the component leaves them.
        engine::GameObject* go = test_support::Element("InGameUIPanel", parent);
        auto* hud = go->AddComponent<InGameUIPanel>();
        hud->myPanelType = UIPanel::InGame;
        hud->container = test_support::Element("Container", go->transform());
        return hud;
    }

    // Parents the stub to ui, so ui must exist before the call. The numeric id in the name keeps
    // the two stubs apart.
    StubPanel* Stub(UIPanel id) {
        engine::GameObject* go =
            test_support::Element("Stub" + std::to_string(static_cast<int>(id)), ui->transform());
        auto* stub = go->AddComponent<StubPanel>();
        stub->myPanelType = id;
        stub->container = test_support::Element("Container", go->transform());
        return stub;
    }

    // Adding 0.5 rounds to the nearest whole frame. 1.9 s over 0.05 s may come out a hair below 38
    // in float, and plain truncation would then step 37 frames.
    void StepSeconds(float seconds) { harness.StepFrames(static_cast<int>(seconds / kFrame + 0.5f)); }

    engine::testing::Harness harness;
    std::shared_ptr<HudMetaLinks> hudMeta = std::make_shared<HudMetaLinks>();
    RecordingSink sink;
    RecordingUniqueEvents unique;
    std::shared_ptr<FreeKicksGameModeData> match;
    Initialiser* initialiser = nullptr;
    engine::GameObject* ui = nullptr;
    // Set by Build only. After BuildScene this and blocker are still null, and the container is
    // found in gameplay.
    TestGameplayContainer* container = nullptr;
    UIInputBlocker* blocker = nullptr;
    InGameUIPanel* panel = nullptr;

private:
    std::filesystem::path prefsFile_;
};

// The game scene's UI as the scene builder makes it, with the gameplay event hub and an inert initialiser
// holding the match model; the HUD is opened as the kick controller does.
class RealHudWorld : public HudWorld {
protected:
    void BuildScene(std::shared_ptr<FreeKicksGameModeData> model) {
        match = std::move(model);
        {
            BuildScope scope;
            engine::GameObject* init = engine::GameObject::Create("Initialiser");
            initialiser = init->AddComponent<Initialiser>();
            initialiser->gameModeData = match;
            events = engine::GameObject::Create("GameplayEvents")->AddComponent<GameplayEventsController>();
            ui = scenes::build::ScreenCanvas("MatchUI");
            gameplay = scenes::MatchHudBuilder::Build(std::make_shared<const ConfigMain>(), ui);
            // Fills the inherited pointer too, so helpers written for HudWorld work on the real
            // panel.
            panel = gameplay->topBar.Get();
            timer = FindIn<InGameShotTimerUI>();
            tutorial = FindIn<InGameTutorialUIPanel>();
            // Read during the build, so a test has to set tutorialSteps before it calls
            // BuildScene.
            if (tutorialSteps) tutorial->config = tutorialSteps;
        }
        harness.Step();
        gameplay->ShowPanel(UIPanel::InGame);
        harness.Step();
    }

    // Looks at the direct children of ui only and returns the first match. A component nested
    // deeper, or sitting on ui itself, gives null.
    template <class T>
    T* FindIn() {
        for (engine::Transform* child : ui->transform()->children())
            if (T* found = child->gameObject()->GetComponent<T>()) return found;
        return nullptr;
    }

    std::shared_ptr<const ConfigMatchTutorial> tutorialSteps;  // the shipped list when unset
    GameplayEventsController* events = nullptr;
    GameplayUIContainer* gameplay = nullptr;
    InGameShotTimerUI* timer = nullptr;
    InGameTutorialUIPanel* tutorial = nullptr;
};

}  // namespace hud_test
