#pragma once

#include <climits>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

// Shortcuts over scene objects and lists.
class SceneObjectExtensions {
public:
    // An element at an index drawn uniformly with the engine's shared random source. An empty list has no
    // element to give and throws std::out_of_range.
    template <class List>
    static decltype(auto) GetRandom(List& list) {
        std::size_t count = std::size(list);
        if (count == 0) throw std::out_of_range("GetRandom needs a non-empty list");
        if (count > static_cast<std::size_t>(INT_MAX)) throw std::length_error("GetRandom list too long");
        return list[static_cast<std::size_t>(engine::Random::Shared()->Next(static_cast<int>(count)))];
    }

    // In-place Fisher-Yates: for n from the count down to 2, swap element n - 1 with a draw k in [0, n).
    // Lists of fewer than two elements draw nothing.
    template <class List>
    static void Shuffle(engine::RandomSource& rng, List& list) {
        using std::swap;
        std::size_t count = std::size(list);
        if (count > static_cast<std::size_t>(INT_MAX)) throw std::length_error("Shuffle list too long");
        for (int n = static_cast<int>(count); n > 1; --n) {
            int k = rng.Next(n);
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n - 1)]);
        }
    }

    // An in-order random pick of up to numberOfElements elements whose chance rises with every element
    // skipped: each element is taken when a draw in 1..99, over 100, is below pending / count (single
    // precision), and pending grows by one per skip. The result may hold fewer elements than asked; asking
    // for none (or a negative number) gives none.
    template <class T>
    static std::vector<T> SelectRandomElementsFromListAlloc(engine::RandomSource& rng,
                                                            const std::vector<T>& list,
                                                            int numberOfElements) {
        std::vector<T> result;
        if (numberOfElements <= 0) return result;
        const float count = static_cast<float>(list.size());
        int pending = numberOfElements;
        for (const T& element : list) {
            int roll = rng.Next(1, 100);
            if (static_cast<float>(roll) / 100.0f < static_cast<float>(pending) / count) {
                result.push_back(element);
                if (result.size() == static_cast<std::size_t>(numberOfElements)) break;
            } else {
                ++pending;
            }
        }
        return result;
    }

    // Switches the object's own active flag only when it differs, so an unchanged flag sends no
    // notification. A null object is a caller bug.
    static void SetActiveFast(engine::GameObject* object, bool active) {
        if (object == nullptr) throw std::invalid_argument("SetActiveFast needs an object");
        if (object->activeSelf() != active) object->SetActive(active);
    }

    // Local position zero, local rotation identity, local scale one.
    static void ResetTransform(engine::Transform* transform) {
        if (transform == nullptr) throw std::invalid_argument("ResetTransform needs a transform");
        transform->SetLocalPosition(engine::Vector3::Zero());
        transform->SetLocalRotation(engine::Quaternion::Identity());
        transform->SetLocalScale(engine::Vector3::One());
    }

    // The rectangle fills its parent; with resetScale its local scale becomes one first.
    static void SetStretch(engine::RectTransform* rect, bool resetScale) {
        if (rect == nullptr) throw std::invalid_argument("SetStretch needs a rectangle");
        if (resetScale) rect->SetLocalScale(engine::Vector3::One());
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetOffsetMin({0.0f, 0.0f});
        rect->SetOffsetMax({0.0f, 0.0f});
    }

    // Puts source where target is: target's world position seen from source's parent, target's world
    // rotation and target's local scale.
    static void MoveRectTransformOnTop(engine::Transform* source, const engine::Transform* target) {
        if (source == nullptr || target == nullptr)
            throw std::invalid_argument("MoveRectTransformOnTop needs two transforms");
        const engine::Vector3 world = target->position();
        source->SetLocalPosition(source->parent() ? source->parent()->InverseTransformPoint(world) : world);
        source->SetRotation(target->rotation());
        source->SetLocalScale(target->localScale());
    }
};

class UIImageExtensions {
public:
    // Keeps red, green and blue; only the alpha changes.
    static void SetAlpha(engine::Graphic* graphic, float alpha) {
        if (graphic == nullptr) throw std::invalid_argument("SetAlpha needs a graphic");
        engine::Color color = graphic->color();
        color.a = alpha;
        graphic->SetColor(color);
    }
};
