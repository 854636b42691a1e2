/*
 * Measures a kick spot against the goal and builds spots, either by linking a reporter's existing
 * nodes or by creating four new ones. Missing nodes give 0 or an empty pair rather than an error,
 * so callers that need a whole spot have to ask IsComplete.
 */
#include "match/field/PositionPair.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "match/field/DistanceFromGoalReporter.h"

bool PositionPair::IsComplete() const {
    return kickPosition && keeperPosition && wallPosition && keeperPositionWallMode;
}

float PositionPair::GetDistanceFromGoal(const engine::Transform* goalCenter) const {
    const engine::Transform* ball = KickPosition();
    if (ball == nullptr || goalCenter == nullptr) return 0.0f;
    return engine::Vector3::Distance(ball->position(), goalCenter->position());
}

float PositionPair::UnsignedAngle(engine::Vector3 forward, engine::Vector3 from, engine::Vector3 to) {
    const engine::Vector3 toGoal = to - from;
    const float lengths = forward.magnitude() * toGoal.magnitude();
    // The negated comparison also catches a NaN length, which a plain test for zero would let
    // through to the division.
    if (!(lengths > 0.0f)) return 0.0f;
    // Rounding can push the ratio of two parallel vectors slightly past 1, where acos would return
    // NaN.
    const float cosine = std::clamp(engine::Vector3::Dot(forward, toGoal) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * engine::Mathf::Rad2Deg;
}

float PositionPair::GetAngleFromGoal(const engine::Transform* goalCenter) const {
    const engine::Transform* ball = KickPosition();
    if (ball == nullptr || goalCenter == nullptr) return 0.0f;
    const engine::Vector3 at = ball->position();
    const float angle = UnsignedAngle(goalCenter->forward(), at, goalCenter->position());
    // The sign comes from the ball's world x, not from its side relative to the goal. With the
    // goal at the origin facing +z and the ball at (-10, 0, -10), the cosine is about 0.707, so 45
    // degrees becomes -45.
    return at.x < 0.0f ? -angle : angle;
}

PositionPair PositionPair::CreatePositionPair(const DistanceFromGoalReporter& reporter) {
    PositionPair pair;
    pair.kickPosition = reporter.kickPositionTransform;
    pair.wallPosition = reporter.wallPosition;
    pair.keeperPosition = reporter.goalkeeperNoWallPosition;
    pair.keeperPositionWallMode = reporter.goalkeeperWallPosition;
    return pair;
}

PositionPair PositionPair::CreatePositionPair(engine::GameObject* parentObject,
                                              engine::Transform* goalCenter) {
    PositionPair pair;
    if (parentObject == nullptr) return pair;
    auto node = [parentObject](const char* name, float height) {
        engine::GameObject* created = engine::GameObject::Create(name, parentObject->transform());
        created->transform()->SetPosition({0.0f, height, 0.0f});
        return created->transform();
    };
    pair.kickPosition = node("kick_pos", 0.12f);
    pair.wallPosition = node("wall_pos", 0.0f);
    pair.keeperPosition = node("gk_simple_pos", 0.02f);
    pair.keeperPositionWallMode = node("gk_wall_pos", 0.02f);
    auto* reporter = parentObject->AddComponent<DistanceFromGoalReporter>();
    // The reporter left on the parent is what PositionPairHolder::ReloadAllPositionPairs searches
    // for, so the spot can be listed again from the scene alone.
    reporter->LoadFromPositionPair(goalCenter, pair);
    return pair;
}
