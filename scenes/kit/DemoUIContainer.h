#pragma once

#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "frame/ui/BaseUIContainer.h"

// The panel container of the UI demo scene: a plain id -> panel table, and the panels (and welcome popup) it
// opens once the scene is up.
class DemoUIContainer : public BaseUIContainer {
public:
    using BaseUIContainer::GetPanel;

    std::vector<std::pair<UIPanel, engine::Ref<BaseUIPanel>>> panels;  // scene data
    std::vector<UIPanel> startingPanels;                               // opened on start, in order
    bool showWelcomePopup = true;

    BaseUIPanel* GetPanel(UIPanel panel) override;

protected:
    void Start() override;
};
