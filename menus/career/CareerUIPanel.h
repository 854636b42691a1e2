#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "frame/ui/BaseUIPanel.h"
#include "menus/career/CareerUIPanelArenaImage.h"
#include "menus/career/CareerUIPanelArenaRewards.h"
#include "menus/career/CareerUIPanelArenaUnlocks.h"
#include "menus/career/CareerUiPanelPrefabs.h"

// The career ladder (panel CareerMenu): every career milestone as one tall strip, the highest at the top,
// each with its rewards section, its banner and its unlocks column. It opens scrolled to the player's
// current points, pops the rating box in there, and claims the rewards whose points have been reached.
// Animated scrolls block the menu's input with the panel as source; a killed scroll (a reset mid-way)
// releases the block as well.
class CareerUIPanel : public BaseUIPanel {
public:
    enum class ScrollToArenaTarget { Top = 0, CurrentProgress = 1, Bottom = 2 };
    static constexpr float bottomMargin = 200.0f;
    static constexpr float topOffset = 20.0f;
    static constexpr float expandDuration = 0.15f;

    using OnArena = std::function<void(CareerUIPanelArenaRewards*)>;

    // Scene data.
    engine::Ref<engine::RectTransform> arenaPanelContainer;
    std::string arenaPanelPrefab;
    CareerUiPanelPrefabs careerUiPanelPrefabs;
    engine::Ref<engine::RectTransform> arenaUnlocksContainer;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> scrollContent;
    engine::Ref<engine::GameObject> expandedClickContainer;

    // Runtime.
    std::vector<engine::Ref<CareerUIPanelArenaRewards>> arenaPanels;
    std::vector<engine::Ref<CareerUIPanelArenaUnlocks>> arenaUnlocks;
    std::vector<engine::Ref<CareerUIPanelArenaImage>> images;
    float totalHeight = 0.0f;
    bool updateArenaPanels = false;
    bool leftPanelExpanded = false;
    bool expandAnimationRunning = false;

    void InAnimationFinished() override;
    void Init(UIPanelOptionsPtr options) override;
    void Reset() override;

    void GoToTopOfArena(const std::string& id, bool animated) {
        GoToArena(id, ScrollToArenaTarget::Top, animated);
    }
    void GoToBottomOfArena(const std::string& id, bool animated) {
        GoToArena(id, ScrollToArenaTarget::Bottom, animated);
    }
    void GoToCurrentPosition(const std::string& id, bool animated, OnArena onComplete) {
        GoToArena(id, ScrollToArenaTarget::CurrentProgress, animated, std::move(onComplete));
    }
    void GoToArena(const std::string& id, ScrollToArenaTarget target, bool animated, OnArena onComplete = {});
    // The content position that shows that part of the arena; false when the arena is not on the ladder.
    bool ArenaPosition(const std::string& id, ScrollToArenaTarget target, float& position,
                       CareerUIPanelArenaRewards*& section) const;
    void ScrollToPosition(float target, bool animated, float duration, float delay,
                          std::function<void()> onComplete);
    void ExpandUnlocks(const std::string& careerId);
    void OnOverlayClick();
    void ToggleLeftPanel();
    void UpdateAnchors(float t);

protected:
    void OnAwake() override { isMainScreenPanel = true; }
    void Update() override;

private:
    void LoadCareer();
    void ClearItems();
    void DestroyChildrenNow(engine::Transform* parent);
    engine::Routine ClearRoutine(std::vector<engine::Ref<engine::GameObject>> strip,
                                 std::vector<engine::Ref<engine::GameObject>> columns);
    float CanvasHeight() const;

    engine::RoutineHandle clearCoroutine;
    bool clearStarted_ = false;
    float expandValue_ = 0.0f;
};
