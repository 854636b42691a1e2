/*
 * Converts colours between gamma and linear values, between RGB and HSV, and to and from
 * HTML-style text. The float conversions work on channels from 0 to 1, while text goes through the
 * 8-bit Color32. Parsing accepts a name from the table or hex digits after '#'; writing produces
 * bare uppercase hex digits.
 */
#include "engine/math/Color.h"

#include <cmath>

#include "engine/text/Ascii.h"

namespace engine {

namespace {

// The sRGB curve: a straight line near black and a power above it, so 0.5 becomes about 0.214.
// Negative values take the straight line and never reach pow, which would give NaN.
float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : static_cast<float>(std::pow((c + 0.055) / 1.055, 2.4));
}

float ToGamma(float c) {
    return c <= 0.0031308f ? c * 12.92f
                           : static_cast<float>(1.055 * std::pow(static_cast<double>(c), 1.0 / 2.4) - 0.055);
}

// Returns -1 for anything but a hex digit, which the parser uses to reject the text.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color32 value;
};

// Web colour values, so markup written against web tools shows the expected shade.
constexpr NamedColor kNamedColors[] = {
    {"red", {255, 0, 0, 255}},       {"green", {0, 128, 0, 255}},     {"blue", {0, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},       {"yellow", {255, 255, 0, 255}},
    {"cyan", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}}, {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},  {"clear", {0, 0, 0, 0}},         {"orange", {255, 165, 0, 255}},
    {"purple", {128, 0, 128, 255}},
};

void AppendHexByte(std::string& out, std::uint8_t value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[value >> 4]);
    out.push_back(kDigits[value & 0x0F]);
}

}  // namespace

Color Color::linear() const {
    // Alpha is coverage, not light, so it stays as it is.
    return {ToLinear(r), ToLinear(g), ToLinear(b), a};
}

Color Color::gamma() const {
    return {ToGamma(r), ToGamma(g), ToGamma(b), a};
}

// The hue wraps around, so 1.25 equals 0.25. For h = 0.25, s = 1, v = 1 the sector is 1.5, so
// index = 1, f = 0.5, q = 0.5 and p = 0, giving (0.5, 1, 0).
Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    float sector = Mathf::Repeat(h, 1.0f) * 6.0f;
    int index = static_cast<int>(std::floor(sector));
    float f = sector - static_cast<float>(index);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    // The remainder sends an index of 6, should rounding produce it, back to red.
    switch (index % 6) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    float max = rgb.maxColorComponent();
    float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    float delta = max - min;
    v = max;
    // Black has no saturation, and the test avoids dividing by zero.
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue; 0 is reported and the divisions by delta below are skipped.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    if (max == rgb.r) {
        sector = (rgb.g - rgb.b) / delta;
    } else if (max == rgb.g) {
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    }
    // The red case is negative when blue exceeds green: (1, 0, 0.5) gives sector -0.5, which wraps
    // to 11/12.
    h = Mathf::Repeat(sector / 6.0f, 1.0f);
    // Wrapping a tiny negative hue can round up to 1, which is the same hue as 0.
    if (h >= 1.0f) h = 0.0f;
}

// Writes color only on success, so a caller's default survives a failed parse.
bool Color::TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        for (const NamedColor& named : kNamedColors) {
            if (Ascii::EqualsIgnoreCase(text, named.name)) {
                color = named.value;
                return true;
            }
        }
        return false;
    }
    std::string_view digits = text.substr(1);
    std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    int values[8] = {};
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = HexValue(digits[i]);
        if (values[i] < 0) return false;
    }
    // Alpha stays at 255 when the text has only 3 or 6 digits.
    int channels[4] = {0, 0, 0, 255};
    if (n <= 4) {
        // Short form: each digit doubled, #F80 is #FF8800.
        for (std::size_t i = 0; i < n; ++i) channels[i] = values[i] * 17;
    } else {
        for (std::size_t i = 0; i < n / 2; ++i) channels[i] = values[2 * i] * 16 + values[2 * i + 1];
    }
    color = Color32(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                    static_cast<std::uint8_t>(channels[2]), static_cast<std::uint8_t>(channels[3]));
    return true;
}

// Adds no '#', so the caller must prepend one before TryParseHtmlString can read the result.
std::string Color::ToHtmlStringRGB(Color color) {
    Color32 c(color);
    std::string out;
    out.reserve(6);
    AppendHexByte(out, c.r);
    AppendHexByte(out, c.g);
    AppendHexByte(out, c.b);
    return out;
}

std::string Color::ToHtmlStringRGBA(Color color) {
    Color32 c(color);
    std::string out = ToHtmlStringRGB(color);
    AppendHexByte(out, c.a);
    return out;
}

}  // namespace engine
