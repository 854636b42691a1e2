#pragma once

#include <bit>
#include <cstdint>

// Layer masks are 32-bit sets of the layer numbers 0 to 31.
class LayerUtils {
public:
    // The lowest layer whose bit is set; -1 for an empty mask.
    static int GetLayerFromMask(std::int32_t mask) {
        std::uint32_t bits = static_cast<std::uint32_t>(mask);
        return bits == 0 ? -1 : std::countr_zero(bits);
    }
    // A layer outside 0 to 31 is in no mask.
    static bool Contains(std::int32_t mask, int layer) {
        if (layer < 0 || layer > 31) return false;
        return (static_cast<std::uint32_t>(mask) >> layer & 1u) != 0;
    }
};
