/*
 * Tests how picture and material files turn into textures, sprites and materials, and how missing
 * or broken input is reported. Most tests write their input into a scratch folder, load it and
 * compare sizes, pixels or fields. Where input is bad, a LogCapture opened before the call under
 * test shows which messages that call produced. The 3 x 2 picture from WritePng is the common
 * input, so its size and colours return in many expected values.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// A scratch folder per test, removed afterwards.
class AssetTest : public ::testing::Test {
protected:
    // The process id and the test's name in the folder name keep parallel runs and different tests
    // from sharing files.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("mergeisle-assets-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    // GoogleTest calls this even when an ASSERT ended the test early, so failed tests clean up
    // too.
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        auto file = folder / name;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before a caller loads the file. An existing file of the same name is replaced.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // 3 x 2 pixels as an image file lists them, top row first: red green blue / white black clear.
    std::filesystem::path WritePng(const std::string& name) {
        const unsigned char rgba[] = {255, 0,   0,   255, 0, 255, 0, 255, 0,  0,  255, 255,
                                      255, 255, 255, 255, 0, 0,   0, 255, 10, 20, 30,  0};
        auto file = folder / name;
        std::filesystem::create_directories(file.parent_path());
        // The last argument is the length of a row in bytes, 3 pixels of 4 bytes each, and a
        // result of 0 means the write failed. EXPECT is used because ASSERT cannot appear in a
        // function that returns a value.
        EXPECT_NE(stbi_write_png(file.string().c_str(), 3, 2, 4, rgba, 3 * 4), 0);
        return file;
    }

    std::filesystem::path folder;
};

TEST_F(AssetTest, PngLoadsBottomRowFirst) {
    auto texture = LoadTexture(WritePng("picture.png"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->name, "picture");
    // Row r of the file lands at y = 1 - r. Red is first in the file's top row, so it is found at
    // (0, 1), and white, first in the second row, at (0, 0).
    EXPECT_EQ(texture->GetPixel(0, 1), (Color32{255, 0, 0, 255}))
        << "the file's top row is the texture's top";
    EXPECT_EQ(texture->GetPixel(2, 1), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(texture->GetPixel(0, 0), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(texture->GetPixel(2, 0), (Color32{10, 20, 30, 0})) << "alpha survives";
    // x 9 is held to 2 and y -4 to 0, which is the clear pixel in the bottom right.
    EXPECT_EQ(texture->GetPixel(9, -4), texture->GetPixel(2, 0)) << "coordinates clamp to the picture";
}

TEST_F(AssetTest, UnreadableTexturesGiveNullAndNameTheFile) {
    struct Case {
        const char* label;
        std::filesystem::path file;
        const char* reason;
    };
    // Half of a real PNG still begins with the right signature, unlike the text file, so this case
    // covers a picture that breaks off partway.
    std::string truncated;
    {
        std::ifstream png(WritePng("whole.png"), std::ios::binary);
        truncated.assign(std::istreambuf_iterator<char>(png), {});
        truncated.resize(truncated.size() / 2);
    }
    const Case cases[] = {
        {"missing", folder / "absent.png", "cannot be opened"},
        {"not a picture", Write("text.png", "this is not a png at all"), "cannot decode"},
        {"empty", Write("empty.png", ""), "empty"},
        {"cut short", Write("cut.png", truncated), "cannot decode"},
    };
    for (const auto& c : cases) {
        // Opened inside the loop so that each case is judged by its own messages.
        LogCapture log;
        EXPECT_EQ(LoadTexture(c.file), nullptr) << c.label;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.file.string())) << c.label << ": names the file";
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << c.label;
    }
}

// Pictures a run never shows are never decoded: the size comes from the header, the pixels on first use.
TEST_F(AssetTest, APictureIsDecodedOnlyWhenItsPixelsAreFirstNeeded) {
    auto texture = LoadTexture(WritePng("lazy.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_TRUE(texture->IsDecodePending());
    EXPECT_TRUE(texture->HasPixels());
    // Reading a pixel forces the decode, so the pending flag has to be down by the next check.
    EXPECT_EQ(texture->GetPixel(0, 1), (Color32{255, 0, 0, 255})) << "the top-left pixel, red";
    EXPECT_FALSE(texture->IsDecodePending());

    // Whole in its chunks but with its picture data spoiled: reported when first needed, shown magenta.
    std::string bytes;
    {
        std::ifstream png(WritePng("spoiled.png"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(png), {});
    }
    auto idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // Starts 4 past the match to skip the chunk's type letters, then overwrites up to eight bytes
    // of compressed data. The header chunk with the size comes earlier and stays intact, so
    // loading still succeeds and the damage shows only on decoding.
    for (std::size_t i = idat + 4; i < idat + 12 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xFF);
    auto spoiled = LoadTexture(Write("spoiled.png", bytes));
    ASSERT_NE(spoiled, nullptr);
    // Opened after LoadTexture, so the error found below must come from the first pixel read and
    // not from loading.
    LogCapture log;
    EXPECT_EQ(spoiled->GetPixel(0, 0), (Color32{255, 0, 255, 255}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "spoiled.png"));
}

TEST_F(AssetTest, TexturesFromCodeCheckTheirPixels) {
    Texture texture(2, 2, Color32{1, 2, 3, 4});
    texture.name = "code";
    LogCapture log;
    // A 2x2 texture needs 4 pixels. A list of 3 is refused as a whole, with no partial copy.
    EXPECT_FALSE(texture.SetPixels(std::vector<Color32>(3)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'code' is 2x2 and needs 4 pixels, not 3"));
    EXPECT_EQ(texture.GetPixel(1, 1), (Color32{1, 2, 3, 4})) << "left as it was";
    texture.SetPixel(1, 0, {9, 9, 9, 9});
    // Lies outside the 2x2 picture. The pixel set just before must keep its value.
    texture.SetPixel(5, 5, {7, 7, 7, 7});
    EXPECT_EQ(texture.GetPixel(1, 0), (Color32{9, 9, 9, 9}));
}

TEST_F(AssetTest, MaterialFilesFillWhatTheyCanAndReportTheRest) {
    // Has to exist before the material is loaded, because the reference "Textures/Sand" resolves
    // to this file.
    WritePng("Textures/Sand.png");
    auto good = LoadMaterial(Write("Sand.mat.json", R"({"shader": "Unlit", "color": [1, 0.5, 0.25, 0.5],
        "texture": "Textures/Sand", "transparent": true, "doubleSided": true})"));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->shader, ShaderKind::Unlit);
    EXPECT_EQ(good->color, (Color{1, 0.5f, 0.25f, 0.5f}));
    ASSERT_TRUE(good->mainTexture) << "found next to the material, .png added";
    EXPECT_EQ(good->mainTexture->Width(), 3);
    EXPECT_TRUE(good->transparent && good->doubleSided);

    struct Case {
        const char* label;
        const char* json;
        const char* message;  // "" when the file gives no material at all
        bool material;
    };
    // The first six cases each spoil one key and still yield a material. The last two yield null,
    // since there is no JSON object to read keys from.
    const Case cases[] = {
        {"colour of the wrong kind", R"({"color": 12, "shader": "Lit"})", "/color: expected \"#RRGGBB\"",
         true},
        {"colour with bad hex", R"({"color": "#GG0000"})", "/color: expected", true},
        {"unknown shader", R"({"shader": "Toon"})",
         "/shader: expected \"Lit\", \"Unlit\" or \"Particle\", found \"Toon\"", true},
        {"flag that is not a bool", R"({"transparent": "yes"})", "/transparent: expected true or false",
         true},
        {"texture that is missing", R"({"texture": "Textures/None.png"})",
         "texture \"Textures/None.png\" not found", true},
        {"texture that is not a string", R"({"texture": 5})", "/texture: expected a texture path string",
         true},
        {"not an object", R"([1, 2])", "/: expected a JSON object, found array", false},
        {"not JSON", R"({"color": )", "not valid JSON", false},
    };
    for (const auto& c : cases) {
        LogCapture log;
        auto material = ParseMaterial(c.json, "Materials/Bad.mat.json");
        EXPECT_EQ(material != nullptr, c.material) << c.label;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.label;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Materials/Bad.mat.json")) << c.label << ": names the file";
        if (material) {
            // These three fields are compared whichever key was bad, so a fault in one key must
            // not disturb the others.
            EXPECT_EQ(material->color, Color::White) << c.label << ": bad values leave defaults";
            EXPECT_EQ(material->shader, ShaderKind::Lit) << c.label;
            EXPECT_FALSE(material->transparent) << c.label;
        }
    }

    LogCapture log;
    auto resolved =
        ParseMaterial(R"({"texture": "Any/Name", "extra": 1})", "x.json", [](const std::string& reference) {
            // Needs no file: the texture carries the reference as its name, so the check below
            // shows that the resolver received "Any/Name" unchanged, with no folder or extension
            // added.
            auto texture = std::make_shared<Texture>(1, 1);
            texture->name = reference;
            return texture;
        });
    ASSERT_TRUE(resolved && resolved->mainTexture);
    EXPECT_EQ(resolved->mainTexture->name, "Any/Name") << "a given resolver decides where textures come from";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "/extra: unknown key ignored"));
}

TEST_F(AssetTest, SpritesCutTheirTexture) {
    // At 2 pixels per unit, the 3 x 2 picture measures 1.5 by 1 in the world.
    auto sprite = LoadSprite(WritePng("icon.png"), 2.0f);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect, (Rect{0, 0, 3, 2}));
    EXPECT_EQ(sprite->WorldSize(), glm::vec2(1.5f, 1.0f));
    EXPECT_EQ(sprite->UvRect(), (Rect{0, 0, 1, 1}));

    LogCapture log;
    // From (1, 1) only 3 - 1 = 2 columns and 2 - 1 = 1 row remain, so the 5 x 5 request shrinks to
    // 2 x 1. The error is logged, yet a usable sprite is returned.
    auto clipped = Sprite::Create(sprite->texture, {1, 1, 5, 5});
    EXPECT_EQ(clipped->rect, (Rect{1, 1, 2, 1}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "reaches outside the 3x2 texture"));
    EXPECT_EQ(LoadSprite(folder / "absent.png"), nullptr);
}

}  // namespace
