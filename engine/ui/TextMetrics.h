#pragma once

#include <memory>

#include "engine/ui/RichText.h"

namespace engine {

// How wide characters are and how tall lines are. The default is a plain deterministic metric, so that
// layouts and preferred sizes can be tested: every character advances 0.5 x its size, an inline sprite
// 1 x its size, and a line is 1.2 x the largest size on it. The desktop front end may install the metrics
// of its real font.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual float Advance(char32_t codePoint, const TextStyle& style) const;
    virtual float SpriteAdvance(const TextStyle& style) const;
    virtual float LineHeight(float size) const;
};

class TextMetrics {
public:
    static const TextMeasurer& measurer();
    // Null puts the default back.
    static void SetMeasurer(std::shared_ptr<const TextMeasurer> measurer);
};

}  // namespace engine
