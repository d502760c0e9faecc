/*
 * Converts colours between float channels, 8-bit channels, hex text, HSV and the two sRGB
 * encodings, and does per-channel arithmetic on them. One helper clamps and rounds floats to
 * bytes; ToHex reaches it through ToColor32, while FromHex goes the other way through Color32. The
 * arithmetic leaves values outside [0, 1] as they are. Nothing here keeps state, so calls can come
 * in any order.
 */
#include "engine/core/Color.h"

#include "engine/core/MathUtil.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
// Returns -1 for a character that is not a hex digit, which FromHex turns into an empty result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamping first keeps the rounded result within 0 to 255, so the cast cannot wrap. Halves round
// up: 0.5 gives 127.5 and becomes 128.
std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(value) * 255.0f));
}
}  // namespace

Color Color32::ToColor() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    std::size_t length = text.size();
    if (length != 3 && length != 4 && length != 6 && length != 8) return std::nullopt;

    std::array<int, 8> digits{};
    for (std::size_t i = 0; i < length; ++i) {
        digits[i] = HexDigit(text[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    bool shortForm = length <= 4;
    std::size_t channels = shortForm ? length : length / 2;
    // Alpha starts at 255 so that forms without an alpha channel come out opaque: "F80" gives 255,
    // 136 and 0 and keeps that 255.
    std::array<int, 4> bytes{0, 0, 0, 255};
    for (std::size_t c = 0; c < channels; ++c) {
        // Short forms repeat each digit: "F" means 0xFF, not 0xF0.
        bytes[c] = shortForm ? digits[c] * 17 : digits[2 * c] * 16 + digits[2 * c + 1];
    }
    return Color32{static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                   static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3])}
        .ToColor();
}

std::string Color::ToHex(bool includeAlpha) const {
    static constexpr char digits[] = "0123456789ABCDEF";
    Color32 bytes = ToColor32();
    std::array<std::uint8_t, 4> channels{bytes.r, bytes.g, bytes.b, bytes.a};
    std::string text = "#";
    for (int c = 0; c < (includeAlpha ? 4 : 3); ++c) {
        text += digits[channels[c] >> 4];
        text += digits[channels[c] & 0xF];
    }
    return text;
}

Color Color::FromHSV(float hue, float saturation, float value, float alpha) {
    saturation = Clamp01(saturation);
    float sector = Repeat(hue, 1.0f) * 6.0f;
    // The cap keeps a sector that rounds up to 6 in the last case. Hue 0.25 at full saturation and
    // value gives sector 1.5, index 1, fraction 0.5 and q 0.5, so the result is (0.5, 1, 0).
    int index = std::min(static_cast<int>(sector), 5);
    float fraction = sector - static_cast<float>(index);
    float p = value * (1.0f - saturation);
    float q = value * (1.0f - saturation * fraction);
    float t = value * (1.0f - saturation * (1.0f - fraction));
    switch (index) {
        case 0:
            return {value, t, p, alpha};
        case 1:
            return {q, value, p, alpha};
        case 2:
            return {p, value, t, alpha};
        case 3:
            return {p, q, value, alpha};
        case 4:
            return {t, p, value, alpha};
        default:
            return {value, p, q, alpha};
    }
}

glm::vec3 Color::ToHSV() const {
    float max = std::max({r, g, b});
    float min = std::min({r, g, b});
    float delta = max - min;
    // Black has a max of 0, so it gets saturation 0 instead of a division by zero.
    float saturation = max > 0.0f ? delta / max : 0.0f;
    float hue = 0.0f;
    if (delta > 0.0f) {
        // Exact comparison works because max is a copy of one of the channels. The offsets 0, 2
        // and 4 are the sectors where pure red, green and blue sit.
        if (max == r) {
            hue = (g - b) / delta;
        } else if (max == g) {
            hue = (b - r) / delta + 2.0f;
        } else {
            hue = (r - g) / delta + 4.0f;
        }
        // Red with more blue than green gives a negative offset that has to wrap: (1, 0, 1) gives
        // -1, then -1/6, then about 0.833.
        hue = Repeat(hue / 6.0f, 1.0f);
    }
    return {hue, saturation, max};
}

Color32 Color::ToColor32() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

float GammaToLinearSpace(float value) {
    // The straight segment near black also takes negative values, so pow never gets a negative
    // base. An input of 0.5 takes the power branch and gives about 0.214.
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float LinearToGammaSpace(float value) {
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

Color Color::Linear() const {
    return {GammaToLinearSpace(r), GammaToLinearSpace(g), GammaToLinearSpace(b), a};
}

Color Color::Gamma() const {
    return {LinearToGammaSpace(r), LinearToGammaSpace(g), LinearToGammaSpace(b), a};
}

float Color::MaxColorComponent() const {
    return std::max({r, g, b});
}

Color& Color::operator+=(const Color& other) {
    r += other.r;
    g += other.g;
    b += other.b;
    a += other.a;
    return *this;
}

Color& Color::operator-=(const Color& other) {
    r -= other.r;
    g -= other.g;
    b -= other.b;
    a -= other.a;
    return *this;
}

Color& Color::operator*=(const Color& other) {
    r *= other.r;
    g *= other.g;
    b *= other.b;
    a *= other.a;
    return *this;
}

Color& Color::operator*=(float scale) {
    r *= scale;
    g *= scale;
    b *= scale;
    a *= scale;
    return *this;
}

Color& Color::operator/=(float divisor) {
    return *this *= 1.0f / divisor;
}

Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
            LerpUnclamped(a.a, b.a, t)};
}

Color Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

}  // namespace engine
