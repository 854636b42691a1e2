#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/BaseUIContainer.h"
#include "menus/bars/BottomBarListeners.h"
#include "menus/bars/BottomBarUIPanel.h"

// One entry of the bottom bar. A tap closes everything but the two bars (the home entry keeps the bag
// panel too) and highlights the entry; the screen itself is opened by the handler beside it on the same
// object. The highlight follows the screens the container opens and closes. An entry whose feature is
// still loading shows a spinner and cannot be tapped until it is ready.
class BottomBarButton : public engine::Behaviour {
public:
    using FeatureStillLoadingDelegate = std::function<bool()>;

    static constexpr float offScreenPosition = -250.0f;
    static constexpr float highlightAnimationDuration = 0.25f;

    // Scene data. UIPanel::None marks the home entry.
    UIPanel myPanelType = UIPanel::None;
    engine::Ref<engine::Image> icon;
    engine::Color defaultColor = engine::Color::White();
    engine::Color selectedColor = engine::Color::White();
    engine::Color stillLoadingColor = engine::Color::White();
    engine::Ref<engine::Image> selectedHighlight;
    engine::Ref<engine::RectTransform> selectedHighlightContainer;
    engine::Ref<BottomBarUIPanel> bottomBar;
    engine::Ref<engine::GameObject> spinnerObject;
    engine::Ref<engine::GameObject> touchAreaObject;

    bool isSelected = false;

    UIPanel PanelType() const { return myPanelType; }
    void OnClick();
    void SetSelected(bool selected);
    void SetFeatureStillLoadingDelegate(FeatureStillLoadingDelegate gate) {
        featureStillLoading = std::move(gate);
    }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnBottomBarButtonSelected(BottomBarButton* button);
    void OnPanelOpened(UIPanel panel);
    void OnPanelClosed(UIPanel panel);
    engine::Routine CheckActiveRoutine();
    void SetIconColor(engine::Color color);

    FeatureStillLoadingDelegate featureStillLoading;
    BottomBarListeners listeners_;
};
