#include "match/field/AfterLineTriggerDebuggerEditor.h"

#include "match/field/AfterLineTrigger.h"

void AfterLineTriggerDebuggerEditor::Update() {
    if (!activated || !center || !topLimit || !leftLimit || !rightLimit) return;
    // Twice the radius all round: the point must be well past the plane and well inside or outside.
    const float margin = 2.0f * ballRadius;
    const PositionResolve resolve =
        AfterLineTrigger::Resolve(transform()->position(), margin, center->position().z + margin,
                                  leftLimit->position().x, rightLimit->position().x, topLimit->position().y);
    if (resolve == PositionResolve::Score || resolve == PositionResolve::Miss) activated = false;
}
