#pragma once

#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/GraphicRaycaster.h"

// The scene's UI input switch. Any component can block input in its own name; input stays blocked while at
// least one source holds a count. The state is applied in the late phase of the frame, so a block and an
// unblock within one frame leave input as it was, and IsBlocked changes only there.
//
// A source whose object has been destroyed holds no count any more: it can never unblock, and input must not
// stay blocked for good because a panel went away in the middle of its animation.
class UIInputBlocker : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::GameObject> blocker;  // full-screen layer that swallows touches
    std::vector<engine::Ref<engine::GraphicRaycaster>> raycasters;

    void BlockInput(const engine::Component* source);
    // A source that holds no count is ignored.
    void UnblockInput(const engine::Component* source);
    bool IsBlocked() const { return isBlocked_; }

    // The count one source holds, and the number of sources holding one.
    int GetBlockCount(const engine::Component* source) const;
    int BlockingSourceCount() const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Apply(bool blocked);
    void DropDeadSources();

    std::vector<std::pair<engine::ObjectId, int>> blockers;  // source -> count, in the order they came
    bool changed = false;
    bool isBlocked_ = false;
};
