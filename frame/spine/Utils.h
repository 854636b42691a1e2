#pragma once

#include <array>
#include <cstddef>
#include <iterator>

#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

// The declared values of an enumeration, for RandomEnumValue: C++ cannot list them by itself, so each
// enumeration that needs it specialises this next to its declaration:
//
//   template <> struct EnumValues<ArenaGroundType> {
//       static constexpr std::array values{ArenaGroundType::Sand, ArenaGroundType::Grass,
//       ArenaGroundType::Dirt};
//   };
template <class T>
struct EnumValues;

class Utils {
public:
    // u^3 p0 + 3 u^2 t p1 + 3 u t^2 p2 + t^3 p3 with u = 1 - t, per coordinate in single precision.
    static engine::Vector3 CubicBezier(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                       engine::Vector3 p3, float t) {
        float u = 1.0f - t;
        float w0 = u * u * u;
        float w1 = 3.0f * u * u * t;
        float w2 = 3.0f * u * t * t;
        float w3 = t * t * t;
        return engine::Vector3(w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x,
                               w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y,
                               w0 * p0.z + w1 * p1.z + w2 * p2.z + w3 * p3.z);
    }

    // One of the values listed in EnumValues<T>, each equally likely, drawn from the engine's shared source.
    template <class T>
    static T RandomEnumValue() {
        const auto& values = EnumValues<T>::values;
        static_assert(std::size(EnumValues<T>::values) > 0, "EnumValues lists no value");
        return values[static_cast<std::size_t>(
            engine::Random::Shared()->Next(static_cast<int>(std::size(values))))];
    }
};
