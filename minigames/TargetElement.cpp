/*
 * Runs a target from its placing to its removal through routines. Init stores the anchor, draws
 * the path with its fade-in and, for a moving target, starts the trip round the corners.
 * RegisterHit starts the fade, the growth and the path's fade side by side; the growth routine
 * hands the target to its spawner at the end. Movement goes by fixed steps, while the fades and
 * the growth use unscaled time at the end of each frame. The dot and link lists run parallel, one
 * entry per path corner.
 */
#include "minigames/TargetElement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "minigames/MaterialAlpha.h"
#include "minigames/MinigameTargetsSpawner.h"

namespace {

constexpr float kPathLift = 0.1f;  // the path is drawn just in front of the targets

float AlphaOf(const engine::Ref<engine::SpriteRenderer>& sprite) {
    return sprite ? sprite->color().a : 0.0f;
}

void SetAlpha(const engine::Ref<engine::SpriteRenderer>& sprite, float alpha) {
    if (engine::SpriteRenderer* renderer = sprite.Get()) {
        engine::Color color = renderer->color();
        color.a = alpha;
        renderer->SetColor(color);
    }
}

}  // namespace

// The anchor must be stored before DrawTrajectory and MoveRound, which read it from the field. A
// target with no anchor, no speed or fewer than two corners stays where it is.
void TargetElement::Init(MinigameTargetsSpawner* owner, const TargetTypeDefinition& kind,
                         TargetAnchor* spawnAnchor) {
    spawner = owner;
    definition = kind;
    anchor = spawnAnchor;
    if (engine::Label* label = pointText.Get()) label->SetText(std::to_string(definition.score));
    DrawTrajectory();
    movementSpeed = spawnAnchor ? spawnAnchor->speed : 0.0f;
    if (movementSpeed > 0.0f && spawnAnchor != nullptr && spawnAnchor->MovementPositions().size() > 1)
        movementCoroutine = StartRoutine(MoveRound());
}

std::vector<engine::Vector3> TargetElement::GetTrajectory() const {
    if (const TargetAnchor* spawnAnchor = anchor.Get()) return spawnAnchor->GetTrajectory();
    return {transform()->position()};
}

// MoveRound moves movementRoot when there is one, so the object's own position need not follow the
// target.
engine::Vector3 TargetElement::Centre() const {
    const engine::Transform* root = movementRoot.Get();
    return root ? root->position() : transform()->position();
}

float TargetElement::ExtentRadius(const engine::Ref<engine::Transform>& extent) {
    const engine::Transform* point = extent.Get();
    return point ? point->localPosition().magnitude() : 0.0f;
}

void TargetElement::DrawTrajectory() {
    const TargetAnchor* spawnAnchor = anchor.Get();
    if (spawnAnchor == nullptr) return;
    const std::vector<engine::Vector3> corners = spawnAnchor->MovementPositions();
    if (corners.size() < 2) return;
    engine::Transform* container = trajectoryContainer ? trajectoryContainer.Get() : transform();
    const engine::Vector3 lift(0.0f, 0.0f, kPathLift);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const engine::Vector3 a = corners[i];
        // The modulo closes the path: with four corners, the last link joins corner 3 to corner 0.
        const engine::Vector3 b = corners[(i + 1) % corners.size()];
        engine::GameObject* dot = engine::Templates::Instantiate(trajectoryPointPrefab, container);
        engine::GameObject* link = engine::Templates::Instantiate(trajectoryLinkPrefab, container);
        if (dot != nullptr) dot->transform()->SetPosition(a + lift);
        if (link != nullptr) {
            engine::Transform* node = link->transform();
            node->SetPosition((a + b) * 0.5f + lift);
            const float dx = a.x - b.x;
            const float dy = a.y - b.y;
            // The length is measured in x and y only; at the default factor a 2-unit segment gets
            // a scale of 31.4.
            const float length = lengthFactor * std::sqrt(dx * dx + dy * dy);
            // Level and upright links are stretched along x or y without turning. This also keeps
            // a dx near zero out of the division below.
            if (std::fabs(dy) < 0.01f) {
                node->SetLocalScale({length, 1.0f, 1.0f});
            } else if (std::fabs(dx) < 0.01f) {
                node->SetLocalScale({1.0f, length, 1.0f});
            } else {
                // The slope is the same from either end, so direction doesn't matter: corners (0,
                // 0) and (3, 3) give 45 degrees both ways.
                node->SetEulerAngles({0.0f, 0.0f, std::atan(dy / dx) * engine::Mathf::Rad2Deg});
                node->SetLocalScale({length, 1.0f, 1.0f});
            }
        }
        // A failed template still adds an empty entry, so that one index means the same corner in
        // both lists.
        trajectoryPointVisuals.emplace_back(dot ? dot->GetComponentInChildren<engine::SpriteRenderer>(true)
                                                : nullptr);
        trajectoryLinkVisuals.emplace_back(link ? link->GetComponentInChildren<engine::SpriteRenderer>(true)
                                                : nullptr);
    }
    StartRoutine(FadeInTrajectory());
}

void TargetElement::SetPathAlpha(std::size_t index, float dotAlpha, float linkAlpha) {
    if (index < trajectoryPointVisuals.size()) SetAlpha(trajectoryPointVisuals[index], dotAlpha);
    if (index < trajectoryLinkVisuals.size()) SetAlpha(trajectoryLinkVisuals[index], linkAlpha);
}

// Lights the path up as a wave, each dot and link rising to half alpha and then to full while the
// next one starts.
engine::Routine TargetElement::FadeInTrajectory() {
    const std::size_t n = trajectoryPointVisuals.size();
    if (n == 0) co_return;
    // There are n + 1 stages of this length. Four corners and 0.3 s give 0.0375 s a stage, about
    // 0.19 s in all.
    const float stepTime = startAnimationDurationInSeconds / static_cast<float>(n) * 0.5f;
    // The full alphas are read from the first pair before everything is set to 0, and serve for
    // the whole path.
    const float dotFull = AlphaOf(trajectoryPointVisuals.front());
    const float linkFull = trajectoryLinkVisuals.empty() ? 0.0f : AlphaOf(trajectoryLinkVisuals.front());
    const float dotHalf = dotFull * 0.5f;
    const float linkHalf = linkFull * 0.5f;
    for (std::size_t i = 0; i < n; ++i) SetPathAlpha(i, 0.0f, 0.0f);
    // One stage: f runs from 0 to 1 over one step time of unscaled time, one update per end of frame.
    const auto stage = [this, stepTime](auto apply) -> engine::Routine {
        float elapsed = 0.0f;
        while (true) {
            const float f = stepTime > 0.0f ? engine::Mathf::Clamp01(elapsed / stepTime) : 1.0f;
            apply(f);
            // Tested after apply, so the end value is set in any case and a zero step time
            // finishes without waiting.
            if (f >= 1.0f) break;
            co_await engine::EndOfFrame{};
            elapsed += engine::Time::unscaledDeltaTime();
        }
    };
    // The stages refer to locals of this routine, which stay alive because each stage is awaited
    // before the next.
    co_await stage([&](float f) { SetPathAlpha(0, f * dotHalf, f * linkHalf); });
    for (std::size_t i = 0; i + 1 < n; ++i) {
        co_await stage([&, i](float f) {
            SetPathAlpha(i, dotHalf + f * (dotFull - dotHalf), linkHalf + f * (linkFull - linkHalf));
            SetPathAlpha(i + 1, f * dotHalf, f * linkHalf);
        });
    }
    co_await stage([&](float f) {
        SetPathAlpha(n - 1, dotHalf + f * (dotFull - dotHalf), linkHalf + f * (linkFull - linkHalf));
    });
}

// Goes round without end until OnDisable stops it. The corners are copied once, so points moved
// later don't change the route.
engine::Routine TargetElement::MoveRound() {
    const TargetAnchor* spawnAnchor = anchor.Get();
    if (spawnAnchor == nullptr) co_return;
    const std::vector<engine::Vector3> corners = spawnAnchor->MovementPositions();
    if (corners.size() < 2 || movementSpeed <= 0.0f) co_return;
    // Four corners and 0.3 s give a wait of about 0.056 s.
    co_await engine::WaitSeconds{startAnimationDurationInSeconds / static_cast<float>(corners.size()) *
                                 0.75f};
    co_await engine::NextFixedStep{};
    engine::Transform* root = movementRoot ? movementRoot.Get() : transform();
    for (std::size_t i = 0;; i = (i + 1) % corners.size()) {
        currentMovementIndex = static_cast<int>(i);
        nextMovementIndex = static_cast<int>((i + 1) % corners.size());
        const engine::Vector3 a = corners[i];
        const engine::Vector3 b = corners[(i + 1) % corners.size()];
        // Speed stays even whatever the segment's length: 3 units at speed 1.5 take 2 s.
        const float duration = engine::Vector3::Distance(a, b) / movementSpeed;
        // Time left over from the last segment is dropped, so each one starts exactly at its
        // corner.
        float elapsed = 0.0f;
        while (elapsed < duration) {
            root->SetPosition(a + (b - a) * engine::Mathf::Clamp01(elapsed / duration));
            co_await engine::NextFixedStep{};
            elapsed += engine::Time::fixedDeltaTime();
        }
    }
}

void TargetElement::LateUpdate() {
    // The points read upright however the target is turned.
    if (engine::Label* label = pointText.Get())
        label->transform()->SetRotation(engine::Quaternion::Identity());
}

void TargetElement::OnDisable() {
    if (movementCoroutine) StopRoutine(movementCoroutine);
    movementCoroutine = {};
}

void TargetElement::ChangeColor(float alpha) {
    SetMaterialsAlpha(meshRenderers, commonNames, alpha);
}

// The flag lets only the first hit start the routines, so the target is handed back once. The
// path's fade needs both lists filled, as it reads their first entries.
void TargetElement::RegisterHit() {
    if (hit_) return;
    hit_ = true;
    StartRoutine(FadeOnHit());
    StartRoutine(ScaleOnHit());
    if (trajectoryPointVisuals.size() > 1 && !trajectoryLinkVisuals.empty())
        StartRoutine(FadeTrajectoryOnHit());
}

// Rises to full alpha in the first half and falls to 0 in the second. From 0.6 over 0.3 s: 0.8 at
// 0.075 s, 1 at 0.15 s, 0.5 at 0.225 s.
engine::Routine TargetElement::FadeOnHit() {
    const float half = endAnimationDurationInSeconds * 0.5f;
    float a0 = 1.0f;
    if (!meshRenderers.empty() && meshRenderers.front()) a0 = meshRenderers.front()->material().color().a;
    for (int phase = 0; phase < 2; ++phase) {
        float elapsed = 0.0f;
        while (true) {
            const float f = half > 0.0f ? engine::Mathf::Clamp01(elapsed / half) : 1.0f;
            ChangeColor(phase == 0 ? a0 + f * (1.0f - a0) : 1.0f - f);
            if (f >= 1.0f) break;
            co_await engine::EndOfFrame{};
            elapsed += engine::Time::unscaledDeltaTime();
        }
    }
}

engine::Routine TargetElement::ScaleOnHit() {
    engine::Transform* scaled = scaleElement ? scaleElement.Get() : transform();
    const engine::Vector3 start = scaled->localScale();
    const float duration = endAnimationDurationInSeconds;
    float elapsed = 0.0f;
    while (true) {
        const float f = duration > 0.0f ? engine::Mathf::Clamp01(elapsed / duration) : 1.0f;
        scaled->SetLocalScale(start * (1.0f + 2.0f * f));
        if (f >= 1.0f) break;
        co_await engine::EndOfFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
    }
    // Comes after the last scale step, when the growth has reached three times the starting size.
    if (MinigameTargetsSpawner* owner = spawner.Get()) owner->RegisterTargetDespawn(this);
}

engine::Routine TargetElement::FadeTrajectoryOnHit() {
    const float dotStart = AlphaOf(trajectoryPointVisuals.front());
    const float linkStart = AlphaOf(trajectoryLinkVisuals.front());
    const float duration = endAnimationDurationInSeconds;
    float elapsed = 0.0f;
    while (true) {
        const float f = duration > 0.0f ? engine::Mathf::Clamp01(elapsed / duration) : 1.0f;
        for (std::size_t i = 0; i < trajectoryPointVisuals.size(); ++i)
            SetPathAlpha(i, dotStart * (1.0f - f), linkStart * (1.0f - f));
        if (f >= 1.0f) break;
        co_await engine::EndOfFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
    }
}
