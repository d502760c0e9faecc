/*
 * Follows text from UTF-8 bytes to placed glyph quads: decoding, measuring, aligning, wrapping,
 * and what stands in for a missing character or font. The FontTest cases share a fixture that
 * loads the shipped face anew for each test. The FontLoading cases cover failure instead, where
 * the error log is part of the result. The default face and the static state outlive a single
 * test, so the last test clears both before and after its work.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/platform/Folders.h"
#include "engine/render/Font.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

// Each undecodable byte becomes one U+FFFD and decoding resumes at the next byte. So E2 82 at the
// end gives two replacements, while C3 followed by "A" gives one and keeps the "A".
TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        const char* label;
        std::string bytes;
        std::u32string expected;
    };
    // Some literals are split in two because a hex escape takes in every hex digit after it:
    // written in one piece, "\x80b" would be a single escape with the value 0x80B.
    const Case cases[] = {
        {"ascii", "Hi", U"Hi"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        {"stray continuation byte",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"sequence cut off at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
        {"lead byte followed by ascii",
         "\xC3"
         "A",
         U"\uFFFDA"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.label;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = LoadFont(ResourcesFolder() / "Fonts" / "DejaVuSans.ttf");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
        // without checking it.
        ASSERT_TRUE(font) << "the shipped font is missing";
    }
    std::shared_ptr<Font> font;
};

TEST_F(FontTest, LayoutPlacesTheBlockAroundTheOrigin) {
    TextLayoutOptions options;
    options.fontSize = 20;
    glm::vec2 size = font->Measure("Merge", options);
    EXPECT_GT(size.x, 40.0f);
    EXPECT_FLOAT_EQ(size.y, font->LineHeight(20));
    EXPECT_GT(font->Measure("Merge Isle", options).x, size.x);

    struct Case {
        TextAlignment horizontal;
        VerticalAlignment vertical;
        glm::vec2 min;  // the block's bottom-left corner relative to the origin
    };
    // The y axis points up, so top alignment hangs the block below the origin. For a block 50 wide
    // and 20 high, the corners would be (0, -20), (-25, -10) and (-50, 0).
    const Case cases[] = {
        {TextAlignment::Left, VerticalAlignment::Top, {0, -size.y}},
        {TextAlignment::Center, VerticalAlignment::Middle, {-size.x / 2, -size.y / 2}},
        {TextAlignment::Right, VerticalAlignment::Bottom, {-size.x, 0}},
    };
    for (const auto& c : cases) {
        options.alignment = c.horizontal;
        options.verticalAlignment = c.vertical;
        TextLayout layout = font->Layout("Merge", options);
        EXPECT_NEAR(layout.bounds.x, c.min.x, 1e-3f);
        EXPECT_NEAR(layout.bounds.y, c.min.y, 1e-3f);
        // One quad per letter of "Merge". The check is fatal because quads[4] is read below.
        ASSERT_EQ(layout.quads.size(), 5u);
        for (const auto& quad : layout.quads) {
            // The slack of 2 across and 1 up and down allows a glyph's quad to stick out slightly
            // past the measured block.
            EXPECT_GE(quad.position.XMin(), layout.bounds.XMin() - 2.0f) << "glyphs stay in the block";
            EXPECT_LE(quad.position.XMax(), layout.bounds.XMax() + 2.0f);
            EXPECT_GE(quad.position.YMin(), layout.bounds.YMin() - 1.0f);
            EXPECT_LE(quad.position.YMax(), layout.bounds.YMax() + 1.0f);
            EXPECT_GT(quad.uv.width, 0.0f);
        }
        EXPECT_LT(layout.quads[0].position.x, layout.quads[4].position.x) << "left to right";
    }
}

TEST_F(FontTest, LinesBreakAtNewlinesAndWrapAtSpaces) {
    TextLayoutOptions options;
    options.fontSize = 16;
    EXPECT_EQ(font->Layout("one\ntwo\n", options).lineCount, 3) << "a trailing newline starts an empty line";

    // Just wide enough for "harvest the", with one unit to spare against rounding. The text then
    // breaks into "harvest the", "island and" and "merge", which makes three lines.
    options.wrapWidth = font->Measure("harvest the", options).x + 1.0f;
    TextLayout wrapped = font->Layout("harvest the island and merge", options);
    EXPECT_EQ(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.size.x, options.wrapWidth);
    EXPECT_FLOAT_EQ(wrapped.size.y, 3 * font->LineHeight(16));

    options.wrapWidth = 5;
    EXPECT_EQ(font->Layout("unbreakable", options).lineCount, 1)
        << "a word longer than the width stays whole";
}

TEST_F(FontTest, MissingCharactersShowAsQuestionMarks) {
    TextLayoutOptions options;
    EXPECT_TRUE(font->HasGlyph(U'\u20AC'));
    // Three bytes but one character, U+4E2D, so a single quad is expected. Its uv must equal that
    // of "?", meaning both draw the same piece of the atlas.
    TextLayout unknown = font->Layout("\xE4\xB8\xAD", options);  // a CJK character outside the atlas
    TextLayout question = font->Layout("?", options);
    ASSERT_EQ(unknown.quads.size(), 1u);
    EXPECT_EQ(unknown.quads[0].uv, question.quads[0].uv);
}

TEST(FontLoading, BadFilesGiveNullAndNameTheFile) {
    LogCapture log;
    EXPECT_EQ(LoadFont("/nonexistent/Fonts/Nope.ttf"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/Fonts/Nope.ttf"));
    // These bytes never were a file; the second argument only supplies the name that the error
    // message must carry.
    EXPECT_EQ(Font::FromBytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, "Fonts/Fake.ttf"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Fonts/Fake.ttf: not a TrueType or OpenType font"));
}

// With the font files gone there is still a face, and it draws.
TEST(FontLoading, WithoutTheFontFilesTheBuiltInFaceDraws) {
    testing_support::TempFolder empty("merge-isle-no-fonts");
    EngineSettings settings;
    settings.resourcesPath = empty.path;
    // Clears what earlier tests left behind. A default face still cached from them would be
    // returned by Font::Default and the empty folder would go unnoticed.
    StaticResets::RunAll();
    Font::ForgetDefault();
    {
        Engine engine(settings);
        LogCapture log;
        auto font = Font::Default();
        ASSERT_TRUE(font);
        // Falling back still counts as an error in the log, even though the caller gets a usable
        // font.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "built into the game"));
        TextLayoutOptions options;
        const TextLayout accept = font->Layout("Accept", options);
        EXPECT_EQ(accept.quads.size(), 6u);
        EXPECT_GT(accept.size.x, 0.0f);
        ASSERT_TRUE(accept.atlas);
        EXPECT_TRUE(font->HasGlyph(U'A'));
        EXPECT_TRUE(font->HasGlyph(U'\u00E9'));
    }
    // Runs after the inner scope has destroyed the engine. Dropping the built-in face makes later
    // tests look up the default again under their own settings.
    Font::ForgetDefault();
    StaticResets::RunAll();
}

}  // namespace
