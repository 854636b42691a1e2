#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "match/ball/SpinePrediction.h"

// The scene pieces of type T that a shot's predicted path passes, each once, under the time of the first
// prediction whose sphere (radius) touches one of its colliders on the layers of the mask; earliest first.
template <class T>
std::vector<std::pair<float, engine::Ref<T>>> PredictedPathHits(
    const std::vector<SpinePrediction>& predictions, float radius, int layerMask) {
    std::vector<std::pair<float, engine::Ref<T>>> hits;
    for (const SpinePrediction& prediction : predictions) {
        const std::vector<engine::Collider*> touched =
            engine::Physics::OverlapSphere(prediction.position, radius, layerMask);
        if (touched.empty()) continue;
        T* piece = touched.front()->gameObject()->template GetComponentInParent<T>();
        if (piece == nullptr) continue;
        const bool known = std::any_of(hits.begin(), hits.end(),
                                       [piece](const auto& hit) { return hit.second.Get() == piece; });
        if (!known) hits.emplace_back(prediction.atTime, piece);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return hits;
}
