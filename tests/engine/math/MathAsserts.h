/*
 * Shared helpers for maths tests: printers that let gtest show engine values, and tolerant
 * comparisons that return an AssertionResult, so a failed EXPECT_TRUE reports both sides. Vectors
 * are compared by the length of their difference, matrices element by element, and rotations by
 * their effect on the axes.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

// Printers so failed expectations show the values.
namespace engine {
// gtest finds PrintTo through the argument's namespace, so these overloads must stay in the same
// namespace as the types.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine

namespace mathtest {

inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tolerance = 1e-5f) {
    // The tolerance is an absolute distance, so large coordinates may need a wider one than the
    // default. A NaN makes the comparison false and so counts as a failure.
    if ((actual - expected).magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// The type of the first argument picks the overload, so callers can pass the expected value as a
// bare braced list such as {4, 5}.
inline ::testing::AssertionResult Near(const engine::Vector2& actual, const engine::Vector2& expected,
                                       float tolerance = 1e-5f) {
    if ((actual - expected).magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << "), expected ("
                                         << expected.x << ", " << expected.y << ")";
}

// Same rotation: q and -q count as equal, so compare what they do to the basis vectors.
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& actual,
                                               const engine::Quaternion& expected, float tolerance = 1e-4f) {
    using engine::Vector3;
    // Rotation is linear, so two that agree on these three axes agree on every vector. For small
    // angles an axis tip moves by about the angle in radians, which makes 1e-4 roughly 0.006
    // degrees.
    for (Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
        Vector3 a = actual * axis, e = expected * axis;
        if ((a - e).magnitude() > tolerance) {
            return ::testing::AssertionFailure()
                   << "rotations differ: got (" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                   << actual.w << "), expected (" << expected.x << ", " << expected.y << ", " << expected.z
                   << ", " << expected.w << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult MatrixNear(const engine::Matrix4x4& actual,
                                             const engine::Matrix4x4& expected, float tolerance = 1e-4f) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Written as a negated <= so that a NaN element fails; a plain > would let it pass.
            if (!(std::fabs(actual(r, c) - expected(r, c)) <= tolerance)) {
                return ::testing::AssertionFailure() << "element (" << r << ", " << c << ") is "
                                                     << actual(r, c) << ", expected " << expected(r, c);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace mathtest
