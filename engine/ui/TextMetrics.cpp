/*
 * Hands out the installed text measurer, or a built-in default while none is installed.
 */
#include "engine/ui/TextMetrics.h"

namespace engine {
namespace {

// A function-local static is constructed on first use, so callers in other static initializers
// find it ready.
std::shared_ptr<const TextMeasurer>& Installed() {
    static std::shared_ptr<const TextMeasurer> installed;
    return installed;
}

}  // namespace

float TextMeasurer::Advance(char32_t, const TextStyle& style) const {
    return 0.5f * style.size;
}

float TextMeasurer::SpriteAdvance(const TextStyle& style) const {
    return style.size;
}

float TextMeasurer::LineHeight(float size) const {
    return 1.2f * size;
}

const TextMeasurer& TextMetrics::measurer() {
    static const TextMeasurer fallback;
    const auto& installed = Installed();
    return installed ? *installed : fallback;
}

// May destroy the previous measurer, so references from measurer() must not be kept across this
// call.
void TextMetrics::SetMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
    Installed() = std::move(measurer);
}

}  // namespace engine
