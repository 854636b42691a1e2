#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

// The full-screen curtain shown while the game changes scenes or reboots. The popup factory holds the one
// curtain and shows and hides it for everyone. Both animations run on unscaled time, so they also play at
// time scale 0; once fully in, the curtain stays at least minimumTimeOnScreen before it goes.
class SceneTransitionPopupBehaviour : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    // Scene data.
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> logo;
    engine::Ref<engine::Label> loadingText;  // optional
    engine::Ref<engine::Slider> slider;      // optional
    float animationDuration = 0.15f;
    float minimumTimeOnScreen = 0.15f;

    bool isShowing = false;
    engine::Sequence animSequence;
    float timeFinishedShowing = 0.0f;  // game time at which it became fully visible; 0 when it is not

    // Brings the curtain in and calls back once it is fully visible; when it is already in or coming in, the
    // callback runs at once.
    void Show(Callback callback, bool showProgressBar);
    // Takes the curtain away. A show that is still coming in is cut short, but its callback still runs (at
    // once), so whoever waits for the curtain goes on.
    void Hide();

    void RegisterCallbacks();
    void OnLoadingProgressUpdated(std::string message, float progress);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Callback> pendingShowCallbacks_;
};
