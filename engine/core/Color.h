#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color;

// 8 bits per channel, as stored in textures and vertex colours.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    Color ToColor() const;
    bool operator==(const Color32&) const = default;
};

// Channels nominally in [0, 1]; arithmetic does not clamp, so HDR values survive until output.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    constexpr explicit Color(const glm::vec4& rgba) : r(rgba.x), g(rgba.y), b(rgba.z), a(rgba.w) {}

    static const Color White;
    static const Color Black;
    static const Color Red;
    static const Color Green;
    static const Color Blue;
    static const Color Yellow;
    static const Color Cyan;
    static const Color Magenta;
    static const Color Gray;
    static const Color Clear;

    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    glm::vec3 ToVec3() const { return {r, g, b}; }

    // Accepts "#RGB", "#RGBA", "#RRGGBB" and "#RRGGBBAA" in either case, '#' optional.
    static std::optional<Color> FromHex(std::string_view text);
    // "#RRGGBBAA" in upper case (or "#RRGGBB"); channels are clamped and rounded to 8 bits.
    std::string ToHex(bool includeAlpha = true) const;

    // Hue, saturation and value all in [0, 1]; the hue wraps.
    static Color FromHSV(float hue, float saturation, float value, float alpha = 1.0f);
    // (hue, saturation, value); hue is 0 for greys.
    glm::vec3 ToHSV() const;

    Color32 ToColor32() const;

    // sRGB-encoded to linear and back, per channel with the exact sRGB curve; alpha is untouched.
    Color Linear() const;
    Color Gamma() const;

    float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float MaxColorComponent() const;

    Color& operator+=(const Color& other);
    Color& operator-=(const Color& other);
    Color& operator*=(const Color& other);
    Color& operator*=(float scale);
    Color& operator/=(float divisor);
    bool operator==(const Color&) const = default;
};

inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};

inline Color operator+(Color a, const Color& b) {
    return a += b;
}
inline Color operator-(Color a, const Color& b) {
    return a -= b;
}
inline Color operator*(Color a, const Color& b) {
    return a *= b;
}
inline Color operator*(Color a, float scale) {
    return a *= scale;
}
inline Color operator*(float scale, Color a) {
    return a *= scale;
}
inline Color operator/(Color a, float divisor) {
    return a /= divisor;
}

// All four channels, alpha included; Lerp clamps t to [0, 1].
Color Lerp(const Color& a, const Color& b, float t);
Color LerpUnclamped(const Color& a, const Color& b, float t);

// The sRGB transfer curve for one channel value in [0, 1].
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);

}  // namespace engine
