#include "match/ui/GameplayUIContainer.h"

#include "match/ui/InGameUIPanel.h"

BaseUIPanel* GameplayUIContainer::GetPanel(UIPanel panel) {
    switch (panel) {
        case UIPanel::InGame:
            return topBar.Get();
        default:
            return nullptr;
    }
}
