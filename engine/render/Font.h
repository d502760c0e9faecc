#pragma once

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextLayoutOptions {
    float fontSize = 32.0f;  // pixels per em
    TextAlignment alignment = TextAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    float wrapWidth = 0.0f;    // pixels; 0 never wraps
    float lineSpacing = 1.0f;  // times the font's own line height
};

struct GlyphQuad {
    Rect position;  // pixels from the layout origin, +y up
    Rect uv;        // in the atlas texture
};

// Text laid out around an origin: Left puts the origin at the start of each line, Center in its
// middle, Right at its end; Top puts it on the top of the first line, Bottom under the last.
struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::shared_ptr<Texture> atlas;
    glm::vec2 size{0.0f};  // pixels: the widest line by the line height times the line count
    Rect bounds;           // the block's rectangle relative to the origin
    int lineCount = 0;
};

// A TrueType font. Glyphs are rasterised per pixel size into an atlas (white, coverage in alpha)
// covering Latin, Latin-1, Latin Extended-A and common symbols; characters outside show as '?'.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    std::string name;

    // Null (logged) when the bytes are not a font.
    static std::shared_ptr<Font> FromBytes(std::vector<unsigned char> bytes, std::string_view sourceName);
    // Fonts/DejaVuSans.ttf from the resources folder, loaded once; the built-in face when that file is
    // missing or damaged, so there is always a face to draw with.
    static std::shared_ptr<Font> Default();
    // The same face compiled into the game; needs no file.
    static std::shared_ptr<Font> Builtin();
    // The next Default() loads the file again (the static resets).
    static void ForgetDefault();

    float LineHeight(float fontSize) const;  // pixels from one baseline to the next
    float Ascent(float fontSize) const;      // pixels above the baseline
    float Descent(float fontSize) const;     // pixels below the baseline, as a positive number
    bool HasGlyph(char32_t codepoint) const;

    TextLayout Layout(std::string_view utf8, const TextLayoutOptions& options);
    glm::vec2 Measure(std::string_view utf8, const TextLayoutOptions& options);

private:
    struct Impl;
    Font();
    std::unique_ptr<Impl> impl;
};

std::shared_ptr<Font> LoadFont(const std::filesystem::path& file);

// UTF-8 to code points; a malformed byte becomes U+FFFD and decoding goes on.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace engine
