#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/spline/Spline.h"

// Keeps its object at a fixed fraction of a spline's length, following every edit of the spline.
class PlaceOnSplinePath : public engine::Behaviour {
public:
    engine::Ref<engine::Spline> spline;
    float DistanceOnSpline = 0.0f;  // 0..1 of the length
    bool rotate = false;            // take the spline's orientation there too
    bool applyOfffset = false;
    engine::Vector3 offset;  // world offset added after placing
    bool toUpdate = true;    // placed at the next frame

    // Places the object now; without a spline nothing happens.
    void PlaceOnSpline();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Subscription nodeListChanged_;
    engine::Subscription curveChanged_;
};
