#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "scenes/boot/TosContainer.h"

// The splash of the first scene. It creates nothing: it shows the terms box when needed, preloads what the
// first screen needs, waits until the managers report ready, and hands over to the intro match on the first
// run and to the menu otherwise. The progress bar fills on a fixed schedule once the privacy checks are done.
//
// Waits never hang for ever: a step that is not done within startupStepTimeoutSeconds of unscaled time
// (time spent downloading content does not count) ends the start-up in the connection popup, whose OK
// restarts the game. The login and configuration steps and the privacy checks are left to the session
// owner, which bounds its own waits for them and shows the same popup.
class SplashScreenLoader : public engine::Behaviour {
public:
    enum class PreloadSceneState { NotStarted = 0, InProgress = 1, Completed = 2 };

    struct LoadingStep {
        std::string tag;
        std::function<bool()> condition;
        bool bounded = true;  // false: another manager bounds this wait
    };

    static constexpr const char* tosKey = "TOS";
    static constexpr float SecondsPerMainStep = 0.32f;
    static constexpr float DummyStepChance = 0.1f;

    // Scene data; either progress display may be missing.
    engine::Ref<engine::Image> fillProgress;
    engine::Ref<engine::Slider> sliderFillProgress;
    engine::Ref<engine::Label> loadingTextLabel;
    engine::Ref<TosContainer> tosContainer;
    engine::Ref<engine::GameObject> loadingContainer;
    float startupStepTimeoutSeconds = 120.0f;

    PreloadSceneState preloadSceneState = PreloadSceneState::NotStarted;

    float GetProgress() const;
    // Writes every display that is set; the slider without raising its change event.
    void SetProgress(float progress);
    // Shaped like the content manager's progress and completion events, for a scene that connects them.
    void OnAssetsProgress(float progress) { SetProgress(progress); }
    void OnAssetsCompletion(bool success) {
        (void)success;
        SetProgress(1.0f);
    }

    // The tag of the step being waited for; empty before the first and after the last.
    const std::string& currentStep() const { return currentStep_; }
    // Every step done, the hand-over made.
    bool IsFinished() const { return finished_; }
    // A step ran out of time and the connection popup was shown.
    bool HasGivenUp() const { return gaveUp_; }

protected:
    void Start() override;

private:
    engine::Routine StartUp();
    engine::Routine Fill(float targetProgress, float time);
    engine::Routine ShowTosIfNeeded();
    engine::Routine PreloadLocale();
    engine::Routine PreloadStartingArena();
    engine::Routine PreloadMenuScene();
    engine::Routine PlayBgMusic();
    void BuildSteps();
    void HideLabel();
    void GiveUp(const std::string& tag);

    std::vector<LoadingStep> mainSteps_;
    std::vector<LoadingStep> introSteps_;
    std::vector<LoadingStep> postIntroSteps_;
    std::string currentStep_;
    bool finished_ = false;
    bool gaveUp_ = false;
};
