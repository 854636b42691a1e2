/*
 * Flies currency icons from a source point to the destination registered for their currency. Both
 * points are converted to the local space of animationContainer when they are set, and must be
 * there before AnimateCurrency is called. Each animation gets its own container object, holding
 * its icons and driven by one sequence. Finish removes the container when the sequence completes;
 * StopAnimations ends those still running.
 */
#include "frame/ui/currency/CurrencyAnimationsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransformUtility.h"

// Goes from world to screen to local coordinates. The layout is brought up to date first, so the
// result does not rest on an old rectangle. Without a container, or when the conversion fails, the
// point is (0, 0).
engine::Vector2 CurrencyAnimationsManager::ToContainerPoint(engine::Vector3 globalPosition) const {
    engine::RectTransform* container = animationContainer.Get();
    if (container == nullptr) return {0.0f, 0.0f};
    container->ForceUpdateRectTransforms();
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(globalPosition);
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPoint(container, screen, local)) return {0.0f, 0.0f};
    return local;
}

void CurrencyAnimationsManager::SetAnimationSource(std::optional<engine::Vector3> globalPosition) {
    if (!globalPosition) {
        animationSource.reset();
        return;
    }
    // Converted once, so the source does not follow an object that moves afterwards.
    animationSource = ToContainerPoint(*globalPosition);
}

void CurrencyAnimationsManager::SetAnimationDestination(const std::string& currencyId,
                                                        engine::Vector3 globalPosition) {
    animationDestinations[currencyId] = ToContainerPoint(globalPosition);
}

int CurrencyAnimationsManager::GetParticleCount(const CurrencyValue& value) {
    return std::clamp(value.value, 0, defaultParticleCount);
}

void CurrencyAnimationsManager::AnimateCurrencies(const std::vector<CurrencyValue>& currencies) {
    for (const CurrencyValue& value : currencies) AnimateCurrency(value);
}

// All the checks that can end the call come before the container object is created, so an early
// return leaves nothing to clean up.
void CurrencyAnimationsManager::AnimateCurrency(const CurrencyValue& value) {
    auto destinationIt = animationDestinations.find(value.id);
    if (destinationIt == animationDestinations.end() || !animationSource) return;
    engine::RectTransform* parent = animationContainer.Get();
    if (parent == nullptr) return;
    const int count = GetParticleCount(value);
    if (count == 0) return;
    const std::string iconPrefab = icons ? icons->GetIconPrefab(value.id) : std::string();
    if (iconPrefab.empty()) {
        engine::Log::Warning("CurrencyAnimationsManager: no fly-in icon for '" + value.id + "'");
        return;
    }

    const engine::Vector2 destination = destinationIt->second;
    engine::GameObject* container = engine::GameObject::Create("anim_" + value.id, parent);
    engine::RectTransform* rect = engine::RectTransform::Ensure(container);
    // Anchored at the parent's pivot with no size, so anchored positions are points of animationContainer
    // and the container's origin is the destination.
    rect->SetRect(parent->pivot(), parent->pivot(), destination, {0.0f, 0.0f});
    rect->SetLocalScale(engine::Vector3::One());

    engine::Sequence sequence = engine::Tweens::CreateSequence();
    // Ties the sequence to the container, which lets StopAnimations kill it by that object.
    sequence.SetTarget(container);
    // The container's origin is the destination, so the start is relative to it: source (100, 50)
    // and destination (300, 400) give (-200, -350). Each icon then simply flies to (0, 0).
    const engine::Vector2 start = *animationSource - destination;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* icon = engine::Templates::Instantiate(iconPrefab, container->transform());
        // Icons already made keep their place in the sequence and still fly.
        if (icon == nullptr) break;
        engine::RectTransform* iconRect = engine::RectTransform::Ensure(icon);
        const engine::Vector2 offset{engine::Random::Range(-maxRandomOffset, maxRandomOffset),
                                     engine::Random::Range(-maxRandomOffset, maxRandomOffset)};
        iconRect->SetAnchorMin({0.5f, 0.5f});
        iconRect->SetAnchorMax({0.5f, 0.5f});
        iconRect->SetAnchoredPosition(start + offset);
        iconRect->SetLocalScale(engine::Vector3::Zero());

        // Times are seconds from the start of the sequence. For the third icon, i = 2: it appears
        // at 0.15, moves at 0.45, starts shrinking at 0.85 and is hidden at 0.95. Shrinking
        // overlaps the last 0.1 s of the flight. With 20 icons the last is hidden at 2.225.
        const float spawnAt = particleSpawnDelay * static_cast<float>(i);
        const float moveAt = spawnAt + growDuration + moveDelay;
        const float shrinkAt = moveAt + animationDuration - shrinkDuration;
        const float hideAt = moveAt + animationDuration;
        sequence.Insert(spawnAt,
                        engine::Tweens::Scale(iconRect, engine::Vector3(1.0f, 1.0f, 0.0f), growDuration));
        sequence.Insert(moveAt, engine::UiTweens::AnchorPos(iconRect, {0.0f, 0.0f}, animationDuration));
        sequence.Insert(shrinkAt, engine::Tweens::Scale(iconRect, 0.0f, shrinkDuration));
        engine::Ref<engine::GameObject> iconRef = icon;
        // The icon is only hidden here; it stays a child of the container until the whole
        // animation ends. The reference is checked because the object may be gone by then.
        sequence.InsertCallback(hideAt, [iconRef] {
            if (engine::GameObject* go = iconRef.Get()) go->SetActive(false);
        });
    }

    engine::Ref<engine::GameObject> containerRef = container;
    engine::Ref<CurrencyAnimationsManager> self = this;
    activeAnimations.push_back(containerRef);
    // Holds references instead of raw pointers, so a manager that no longer exists is noticed and
    // skipped.
    sequence.OnComplete([self, containerRef] {
        if (CurrencyAnimationsManager* manager = self.Get()) manager->Finish(containerRef);
    });
}

void CurrencyAnimationsManager::Finish(const engine::Ref<engine::GameObject>& container) {
    if (engine::GameObject* go = container.Get()) engine::Destroy(go);
    std::erase(activeAnimations, container);
}

void CurrencyAnimationsManager::StopAnimations() {
    for (const engine::Ref<engine::GameObject>& container : activeAnimations) {
        if (engine::GameObject* go = container.Get()) {
            // The sequence is killed before its container is destroyed, so that it does not go on
            // driving icons that are being removed.
            engine::Tweens::Kill(go);
            engine::Destroy(go);
        }
    }
    activeAnimations.clear();
}

void CurrencyAnimationsManager::OnDestroy() {
    StopAnimations();
}
