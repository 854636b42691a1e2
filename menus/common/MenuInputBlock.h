#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/ui/UIInputBlocker.h"

// Blocks the menu's input with a source for as long as it lives, however the routine holding it ends (a
// stop, a destroyed panel). No blocker, no block.
class MenuInputBlock {
public:
    MenuInputBlock(UIInputBlocker* blocker, engine::Component* source) : blocker_(blocker), source_(source) {
        if (blocker != nullptr && source != nullptr) blocker->BlockInput(source);
    }
    ~MenuInputBlock() { Release(); }
    MenuInputBlock(const MenuInputBlock&) = delete;
    MenuInputBlock& operator=(const MenuInputBlock&) = delete;

    void Release() {
        engine::Component* source = source_.Get();
        if (UIInputBlocker* blocker = blocker_.Get(); blocker != nullptr && source != nullptr)
            blocker->UnblockInput(source);
        blocker_.Reset();
    }

private:
    engine::Ref<UIInputBlocker> blocker_;
    engine::Ref<engine::Component> source_;
};
