/*
 * Turns UTF-8 text into textured quads with stb_truetype. A face's bytes are parsed once, glyphs
 * are baked into one atlas per rounded pixel size on first use, and the quads point into that
 * atlas. Layout decodes the text, splits it into lines, measures them and then places the glyphs;
 * Measure takes the same path and keeps just the size. The atlases are filled lazily inside the
 * font with no lock, so calls that lay out text with the same font must not overlap.
 */
#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/platform/Folders.h"

namespace engine {

namespace {
// Glyph sets baked into every atlas: ASCII, Latin-1, Latin Extended-A, punctuation (dashes, quotes,
// bullet, ellipsis), the euro sign, arrows, stars, check marks and hearts, and the replacement mark.
// clang-format off
constexpr std::pair<char32_t, char32_t> kRanges[] = {
    {0x20, 0x7E},     {0xA0, 0xFF},     {0x100, 0x17F},   {0x2010, 0x2027}, {0x20AC, 0x20AC},
    {0x2190, 0x2195}, {0x2605, 0x2606}, {0x2713, 0x2717}, {0x2764, 0x2764}, {0xFFFD, 0xFFFD},
};
// clang-format on
// pixels per em; larger text scales up glyphs baked at this size rather than growing the atlas.
constexpr int kLargestBake = 96;
// Smaller requests share this bake and are shrunk: 3 px text uses the 6 px atlas at a zoom of 0.5.
constexpr int kSmallestBake = 6;

// The shipped face, compiled into the game, so text still draws when the font files are gone (a
// damaged install, a resources folder moved away): the consent dialog's buttons must never be blank.
// clang-format off
asm(".pushsection .rodata\n"
    ".balign 16\n"
    ".hidden mergeisle_builtin_face_begin\n"
    ".hidden mergeisle_builtin_face_end\n"
    "mergeisle_builtin_face_begin:\n"
    ".incbin \"" MERGEISLE_RESOURCES_DIR "/Fonts/DejaVuSans.ttf\"\n"
    "mergeisle_builtin_face_end:\n"
    ".popsection\n");
// clang-format on
extern "C" const unsigned char mergeisle_builtin_face_begin;
// Only the addresses of these two symbols matter. The end label sits one past the last byte, so
// end minus begin is the length of the face.
extern "C" const unsigned char mergeisle_builtin_face_end;

// A function-local static is built on the first call, so the slot is ready even for a caller that
// runs during static initialisation.
std::shared_ptr<Font>& DefaultSlot() {
    static std::shared_ptr<Font> font;
    return font;
}

}  // namespace

// The lead byte gives the sequence length and the top bits; each following byte adds six more. E2
// 82 AC starts as 0x02, becomes 0x82, then 0x20AC, the euro sign.
std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string result;
    result.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t codepoint = byte;
        if ((byte & 0xE0) == 0xC0) {
            extra = 1;
            codepoint = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            extra = 2;
            codepoint = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            extra = 3;
            codepoint = byte & 0x07;
        } else if (byte >= 0x80) {
            // A continuation byte with no lead (0x80 to 0xBF) or a byte from 0xF8 up cannot start
            // a sequence.
            extra = -1;
        }
        // i + extra is the index of the sequence's last byte, so text cut off in mid-character is
        // rejected before anything past the end is read. The sign test comes first because -1 must
        // not reach the unsigned sum.
        bool valid = extra >= 0 && i + extra < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        if (!valid) {
            result.push_back(0xFFFD);
            // Only the lead byte is skipped, so a good character right after it survives: C3 41
            // gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        result.push_back(codepoint);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return result;
}

struct Font::Impl {
    // info keeps a pointer into this buffer, so it must stay unchanged and live as long as info is
    // used.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    int unitsPerEm = 1;

    struct Atlas {
        std::shared_ptr<Texture> texture;
        std::unordered_map<char32_t, stbtt_packedchar> glyphs;
        int bakeSize = 0;
    };
    // Keyed by baked size. Map nodes do not move, so a reference from AtlasFor stays valid when
    // another size is baked later.
    std::map<int, Atlas> atlases;

    // Pixels per font unit: with 2048 units per em, 32 px text gives 1/64.
    float Scale(float fontSize) const { return fontSize / static_cast<float>(unitsPerEm); }

    // Finds or bakes the atlas for a size. The entry is inserted before baking, so a size that
    // fails is remembered with a null texture and is neither tried nor logged again; callers must
    // check the texture.
    Atlas& AtlasFor(float fontSize, const std::string& name) {
        // 13.6 bakes at 14, and 200 bakes at 96.
        int bake = std::clamp(static_cast<int>(std::lround(fontSize)), kSmallestBake, kLargestBake);
        auto found = atlases.find(bake);
        if (found != atlases.end()) return found->second;
        Atlas& atlas = atlases[bake];
        atlas.bakeSize = bake;
        std::vector<stbtt_pack_range> ranges;
        // The pack ranges hold raw pointers into these arrays, so they must outlive the packing
        // and keep their size.
        std::vector<std::vector<stbtt_packedchar>> packed;
        std::size_t glyphCount = 0;
        for (const auto& [first, last] : kRanges) {
            packed.emplace_back(last - first + 1);
            glyphCount += last - first + 1;
        }
        for (std::size_t r = 0; r < std::size(kRanges); ++r) {
            stbtt_pack_range range{};
            // STBTT_POINT_SIZE makes the size mean pixels per em instead of ascent to descent.
            // Scale also works per em, so glyphs, kerning and line metrics agree.
            range.font_size = STBTT_POINT_SIZE(static_cast<float>(bake));
            range.first_unicode_codepoint_in_range = static_cast<int>(kRanges[r].first);
            range.num_chars = static_cast<int>(packed[r].size());
            range.chardata_for_range = packed[r].data();
            ranges.push_back(range);
        }
        // Sides double from 256 to 4096 and the first that holds every glyph wins, which keeps
        // small sizes in small textures.
        for (int side = 256; side <= 4096; side *= 2) {
            std::vector<unsigned char> coverage(static_cast<std::size_t>(side) * side);
            stbtt_pack_context context;
            // The stride of 0 means tightly packed rows, and the 1 leaves a pixel between glyphs
            // so that filtering does not pull in a neighbour's edge.
            if (!stbtt_PackBegin(&context, coverage.data(), side, side, 0, 1, nullptr)) break;
            // Packed first and drawn only once everything fits: a side too small would otherwise
            // rasterise most of the glyphs before failing.
            std::vector<stbrp_rect> rects(glyphCount);
            int count = stbtt_PackFontRangesGatherRects(&context, &info, ranges.data(),
                                                        static_cast<int>(ranges.size()), rects.data());
            stbtt_PackFontRangesPackRects(&context, rects.data(), count);
            bool fits = std::all_of(rects.begin(), rects.begin() + count,
                                    [](const stbrp_rect& rect) { return rect.was_packed != 0; });
            int ok =
                fits && stbtt_PackFontRangesRenderIntoRects(&context, &info, ranges.data(),
                                                            static_cast<int>(ranges.size()), rects.data());
            // Needed whether or not the glyphs fitted: it frees what PackBegin allocated, and the
            // next side begins a new context.
            stbtt_PackEnd(&context);
            if (!ok) continue;
            std::vector<Color32> pixels(coverage.size());
            // The packer writes the top row first; textures keep the bottom row first.
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    pixels[static_cast<std::size_t>(y) * side + x] =
                        Color32{255, 255, 255, coverage[static_cast<std::size_t>(side - 1 - y) * side + x]};
            atlas.texture = std::make_shared<Texture>(side, side, std::move(pixels));
            atlas.texture->name = name + " atlas " + std::to_string(bake) + "px";
            // Kept on the CPU side: there is no file to reload it from if a GL context is remade.
            atlas.texture->readable = true;
            for (std::size_t r = 0; r < std::size(kRanges); ++r)
                for (std::size_t k = 0; k < packed[r].size(); ++k) {
                    char32_t codepoint = kRanges[r].first + static_cast<char32_t>(k);
                    // Index 0 is the face's "missing" glyph. Leaving such characters out of the
                    // map lets Layout fall back to '?' instead of drawing an empty box.
                    if (stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint)) != 0)
                        atlas.glyphs.emplace(codepoint, packed[r][k]);
                }
            return atlas;
        }
        // Reached when even the largest side was too small or the packer could not start.
        Log::Error("Font {}: glyphs at {} px do not fit a 4096 x 4096 atlas", name, bake);
        return atlas;
    }
};

Font::Font() : impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, std::string_view sourceName) {
    // make_shared cannot reach the private constructor.
    std::shared_ptr<Font> font(new Font());
    font->name = std::filesystem::path(sourceName).stem().string();
    Impl& impl = *font->impl;
    // Moved into place before stbtt_InitFont, which records the buffer's address.
    impl.bytes = std::move(bytes);
    // Finds the first face, which also covers font collections. An empty buffer is turned away
    // first, since the lookup reads the header bytes.
    int offset = impl.bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl.bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl.info, impl.bytes.data(), offset)) {
        Log::Error("Font {}: not a TrueType or OpenType font", sourceName);
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl.info, &impl.ascent, &impl.descent, &impl.lineGap);
    // Units per em, from the scale stb_truetype uses for an em of 1 pixel.
    float emScale = stbtt_ScaleForMappingEmToPixels(&impl.info, 1.0f);
    // A scale of 1/2048 turns back into 2048; rounding absorbs the float error. The fallback keeps
    // Scale from dividing by zero.
    impl.unitsPerEm = emScale > 0.0f ? static_cast<int>(std::lround(1.0f / emScale)) : 2048;
    return font;
}

std::shared_ptr<Font> LoadFont(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        Log::Error("Font {}: the file cannot be opened (missing?)", file.string());
        return nullptr;
    }
    // The extra parentheses around the first iterator stop this from being read as a function
    // declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(stream)),
                                     std::istreambuf_iterator<char>());
    return Font::FromBytes(std::move(bytes), file.string());
}

// Drops just the slot's share; text that still holds the old font keeps it alive.
void Font::ForgetDefault() {
    DefaultSlot().reset();
}

std::shared_ptr<Font> Font::Builtin() {
    const unsigned char* begin = &mergeisle_builtin_face_begin;
    const unsigned char* end = &mergeisle_builtin_face_end;
    return FromBytes(std::vector<unsigned char>(begin, end), "built-in DejaVuSans");
}

// The built-in face is cached in the slot too, so a missing file is tried and logged once, not on
// every call, until ForgetDefault.
std::shared_ptr<Font> Font::Default() {
    auto& slot = DefaultSlot();
    if (slot) return slot;
    const auto file = ResourcesFolder() / "Fonts" / "DejaVuSans.ttf";
    slot = LoadFont(file);
    if (!slot) {
        Log::Error("The default font {} cannot be used; text is drawn with the face built into the game",
                   file.string());
        slot = Builtin();
    }
    return slot;
}

// The descent is negative in font units, so subtracting it adds its depth: 800, -200 and no gap at
// 1000 units per em make 32 px text 32 px high.
float Font::LineHeight(float fontSize) const {
    return static_cast<float>(impl->ascent - impl->descent + impl->lineGap) * impl->Scale(fontSize);
}
float Font::Ascent(float fontSize) const {
    return static_cast<float>(impl->ascent) * impl->Scale(fontSize);
}
float Font::Descent(float fontSize) const {
    return static_cast<float>(-impl->descent) * impl->Scale(fontSize);
}
// Asks the face, not the atlas: a character outside kRanges can be true here and still be drawn as
// '?'.
bool Font::HasGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&impl->info, static_cast<int>(codepoint)) != 0;
}

namespace {
// Splits text into lines: at newlines, and at spaces where a line would pass the wrap width (none when
// the width is 0). WidthOf measures a line in the layout's units.
template <class WidthOf>
std::vector<std::u32string> SplitIntoLines(const std::u32string& text, float wrapWidth, WidthOf&& widthOf) {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    // The <= lets empty text give one empty line and a trailing newline an empty last one: "a\n"
    // becomes "a" and "".
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        std::u32string paragraph =
            text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        if (wrapWidth > 0.0f) {
            std::u32string line;
            std::size_t at = 0;
            while (at <= paragraph.size()) {
                std::size_t space = paragraph.find(U' ', at);
                std::u32string word =
                    paragraph.substr(at, space == std::u32string::npos ? std::u32string::npos : space - at);
                std::u32string candidate = line;
                if (!candidate.empty()) candidate += U' ';
                candidate += word;
                // Greedy filling. At 10 px a character and a wrap width of 50, "aa bb" just fits,
                // and "cc" moves to the next line. An empty line takes its word whatever the
                // width, so an overlong word stays whole.
                if (!line.empty() && widthOf(candidate) > wrapWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (space == std::u32string::npos) break;
                at = space + 1;
            }
            lines.push_back(line);
        } else {
            lines.push_back(paragraph);
        }
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    return lines;
}
}  // namespace

TextLayout Font::Layout(std::string_view utf8, const TextLayoutOptions& options) {
    TextLayout layout;
    float fontSize = std::max(options.fontSize, 0.0f);
    // A zero or negative size gives an empty layout with no lines and no atlas.
    if (fontSize == 0.0f) return layout;
    Impl::Atlas& atlas = impl->AtlasFor(fontSize, name);
    layout.atlas = atlas.texture;
    if (!atlas.texture) return layout;
    // Quads are measured at the baked size and scaled to the asked one.
    float zoom = fontSize / static_cast<float>(atlas.bakeSize);
    // stb_truetype reports kerning in font units, so it needs this scale, while the packed
    // advances are in baked pixels and need zoom.
    float kernScale = impl->Scale(fontSize);
    // Null only when the face has no '?' either; the character then gets no quad.
    auto glyphOf = [&](char32_t c) -> const stbtt_packedchar* {
        auto it = atlas.glyphs.find(c);
        if (it == atlas.glyphs.end()) it = atlas.glyphs.find(U'?');
        return it == atlas.glyphs.end() ? nullptr : &it->second;
    };
    // A next of 0 marks the end of the line, where there is nothing to kern against.
    auto advance = [&](char32_t c, char32_t next) {
        const stbtt_packedchar* glyph = glyphOf(c);
        float width = glyph ? glyph->xadvance * zoom : 0.0f;
        if (next)
            width += stbtt_GetCodepointKernAdvance(&impl->info, static_cast<int>(c), static_cast<int>(next)) *
                     kernScale;
        return width;
    };
    // Wrapping and alignment use this sum, and the placing loop steps by the same advance, so
    // measured and drawn widths agree.
    auto widthOf = [&](const std::u32string& line) {
        float width = 0.0f;
        for (std::size_t i = 0; i < line.size(); ++i)
            width += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0);
        return width;
    };

    std::vector<std::u32string> lines = SplitIntoLines(DecodeUtf8(utf8), options.wrapWidth, widthOf);

    float lineHeight = LineHeight(fontSize) * options.lineSpacing;
    float ascent = Ascent(fontSize);
    layout.lineCount = static_cast<int>(lines.size());
    float widest = 0.0f;
    std::vector<float> widths;
    for (const auto& line : lines) {
        widths.push_back(widthOf(line));
        widest = std::max(widest, widths.back());
    }
    layout.size = {widest, lineHeight * static_cast<float>(lines.size())};
    // Height of the block's top above the origin: for a block 80 px high, 0, 40 or 80.
    float top = options.verticalAlignment == VerticalAlignment::Top      ? 0.0f
                : options.verticalAlignment == VerticalAlignment::Middle ? layout.size.y * 0.5f
                                                                         : layout.size.y;
    float blockLeft = options.alignment == TextAlignment::Left     ? 0.0f
                      : options.alignment == TextAlignment::Center ? -widest * 0.5f
                                                                   : -widest;
    layout.bounds = {blockLeft, top - layout.size.y, widest, layout.size.y};

    auto side = static_cast<float>(atlas.texture->Width());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const auto& line = lines[n];
        // Each line shifts by its own width, whereas the block's left edge above uses the widest.
        float x = options.alignment == TextAlignment::Left     ? 0.0f
                  : options.alignment == TextAlignment::Center ? -widths[n] * 0.5f
                                                               : -widths[n];
        // With +y up, later lines go down: a top of 0, an ascent of 30 and a line height of 40 put
        // baselines at -30 and -70.
        float baseline = top - ascent - lineHeight * static_cast<float>(n);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const stbtt_packedchar* glyph = glyphOf(line[i]);
            // A space has an empty box: it adds no quad but still advances x below.
            if (glyph && glyph->x1 > glyph->x0 && glyph->y1 > glyph->y0) {
                // The packer's offsets run downwards from the baseline; ours run upwards.
                Rect position = Rect::MinMaxRect(x + glyph->xoff * zoom, baseline - glyph->yoff2 * zoom,
                                                 x + glyph->xoff2 * zoom, baseline - glyph->yoff * zoom);
                // v is flipped to match the row flip at baking: rows 0 to 64 of a 256 px atlas
                // become v 0.75 to 1.
                Rect uv = Rect::MinMaxRect(glyph->x0 / side, 1.0f - glyph->y1 / side, glyph->x1 / side,
                                           1.0f - glyph->y0 / side);
                layout.quads.push_back({position, uv});
            }
            x += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0);
        }
    }
    return layout;
}

// Does the full layout, so measuring a new size also bakes its atlas.
glm::vec2 Font::Measure(std::string_view utf8, const TextLayoutOptions& options) {
    return Layout(utf8, options).size;
}

}  // namespace engine
