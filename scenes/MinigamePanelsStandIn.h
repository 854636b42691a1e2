#pragma once

#include <map>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/UIPanelOptions.h"

// Stand-in panels of the minigame scenes until the minigame HUD and end screen exist: each keeps the options
// it was opened with and shows its title (the end screen its verdict).
class MinigamePanelStandIn : public BaseUIPanel {
public:
    engine::Ref<engine::Label> title;
    UIPanelOptionsPtr openedWith;
    int opens = 0;

    void Init(UIPanelOptionsPtr options) override;
};

// The minigame scene's panel container: a plain id -> panel table.
class MinigamePanelsStandIn : public BaseUIContainer {
public:
    using BaseUIContainer::GetPanel;

    std::map<UIPanel, engine::Ref<BaseUIPanel>> panels;

    BaseUIPanel* GetPanel(UIPanel panel) override;
};
