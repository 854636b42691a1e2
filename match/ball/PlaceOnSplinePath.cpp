/*
 * Edits of the spline just set toUpdate, and the next Update places the object once, however many
 * edits came in between. OnDisable drops the subscriptions, so OnEnable asks for a fresh placing.
 */
#include "match/ball/PlaceOnSplinePath.h"

#include "engine/core/Transform.h"

void PlaceOnSplinePath::OnEnable() {
    toUpdate = true;
    if (!spline) return;
    nodeListChanged_ = spline->OnNodeListChanged([this] { toUpdate = true; });
    curveChanged_ = spline->OnCurveChanged([this](int) { toUpdate = true; });
}

void PlaceOnSplinePath::OnDisable() {
    nodeListChanged_.Reset();
    curveChanged_.Reset();
}

void PlaceOnSplinePath::Update() {
    if (!toUpdate) return;
    PlaceOnSpline();
    toUpdate = false;
}

void PlaceOnSplinePath::PlaceOnSpline() {
    if (!spline) return;
    // A length of 20 and a fraction of 0.25 sample at distance 5.
    const engine::CurveSample sample = spline->GetSampleAtDistance(spline->Length() * DistanceOnSpline);
    const engine::Transform* along = spline->transform();
    transform()->SetPosition(along->TransformPoint(sample.location));
    if (rotate) transform()->SetRotation(along->rotation() * sample.rotation);
    if (applyOfffset) transform()->SetPosition(transform()->position() + offset);
}
