// The program binary cache: a kept blob is used on the next build, and a stale or damaged one is
// refused and rebuilt, never handed to the driver on trust.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/render/GL.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::ProgramCache;
namespace fs = std::filesystem;

constexpr const char* Vertex = R"(#version 330 core
in vec3 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0); }
)";
constexpr const char* Fragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Each test gets its own empty cache folder, named by process id so that test processes running
// side by side do not load or delete each other's blobs.
class ProgramCacheTest : public testing_support::RenderTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the format query below needs its GL context to be
        // current.
        RenderTest::SetUp();
        folder = fs::temp_directory_path() / ("program-cache-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        ProgramCache::UseFolder(folder);
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        ASSERT_GT(formats, 0) << "the test driver (Mesa) keeps program binaries";
    }
    void TearDown() override {
        fs::remove_all(folder);
        RenderTest::TearDown();
    }

    // A program built as the renderer builds its own, drawing when it links.
    static bool Build(const std::string& fragment = Fragment) {
        // The name is the same whatever the fragment text, so a build with other text meets the
        // blob an earlier one kept at FileFor("Probe"). The shader dies on return, which leaves
        // the file as what one build passes to the next.
        engine::Shader shader("Probe", Vertex, fragment);
        return shader.Use();
    }

    // Binary mode and stream-buffer iterators keep every byte, whitespace and line ends included;
    // formatted reading would drop some. A file that cannot be opened reads as an empty string.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const fs::path& file, const std::string& bytes) {
        // The unnamed stream closes at the end of this statement, so the bytes are flushed before
        // the next Build reads them.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path folder;
};

TEST_F(ProgramCacheTest, AKeptProgramIsLoadedOnTheNextBuild) {
    ASSERT_TRUE(Build());
    EXPECT_EQ(ProgramCache::Tally().stored, 1);
    EXPECT_TRUE(fs::exists(ProgramCache::FileFor("Probe")));
    ASSERT_TRUE(Build());
    EXPECT_EQ(ProgramCache::Tally().loaded, 1);
    EXPECT_EQ(ProgramCache::Tally().rejected, 0);
}

// Each way a blob goes bad: the header or bytes edited in place, after the first build kept it.
TEST_F(ProgramCacheTest, AStaleOrDamagedBlobIsRefusedAndRebuilt) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> spoil;
    };
    auto lineAt = [](const std::string& blob, int line) {
        std::size_t at = 0;
        for (int i = 0; i < line; ++i) at = blob.find('\n', at) + 1;
        return at;
    };
    const Case cases[] = {
        {"a byte of the binary flipped",
         [](const std::string& blob) {
             std::string spoilt = blob;
             // Xor with a non-zero value is certain to change the byte, and the file's length
             // stays as the header states it.
             spoilt[spoilt.size() - 10] = static_cast<char>(spoilt[spoilt.size() - 10] ^ 0x5A);
             return spoilt;
         }},
        {"cut short", [](const std::string& blob) { return blob.substr(0, blob.size() - 40); }},
        {"made by another driver",
         [&](const std::string& blob) {
             std::string spoilt = blob;
             spoilt.insert(lineAt(blob, 1), "Another vendor ");
             return spoilt;
         }},
        {"not a cache file at all",
         [](const std::string&) {
             // The literal is split because a hex escape takes in every hex digit after it, and
             // the E of ELF would be read as one.
             return std::string(
                 "\x7f"
                 "ELF garbage\n");
         }},
        {"garbage the checksum vouches for",
         [&](const std::string& blob) {
             // A well-formed header over bytes the driver cannot use: only the driver's own link
             // status can refuse it.
             std::string garbage(64, 'x');
             std::uint64_t hash = 1469598103934665603ull;
             // The cast stops bytes above 0x7F from being sign-extended into the upper bits of the
             // hash.
             for (char c : garbage) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
             std::ostringstream header;
             // The first four lines come from the real blob, so they still match this driver and
             // shader. The size goes out before std::hex is set, as decimal 64.
             header << blob.substr(0, lineAt(blob, 4)) << garbage.size() << "\n" << std::hex << hash << "\n";
             return header.str() + garbage;
         }},
    };
    for (const Case& c : cases) {
        // Tallies go back to zero and the folder is emptied for each case, so the counts below
        // belong to one case: one blob stored by the first build, a second by the rebuild.
        ProgramCache::Reset();
        ProgramCache::UseFolder(folder);
        fs::remove_all(folder);
        ASSERT_TRUE(Build());
        const fs::path file = ProgramCache::FileFor("Probe");
        Write(file, c.spoil(Read(file)));
        EXPECT_TRUE(Build()) << c.what << ": built from source instead";
        EXPECT_EQ(ProgramCache::Tally().loaded, 0) << c.what;
        EXPECT_EQ(ProgramCache::Tally().rejected, 1) << c.what;
        EXPECT_EQ(ProgramCache::Tally().stored, 2) << c.what << ": kept anew";
        ASSERT_TRUE(Build());
        EXPECT_EQ(ProgramCache::Tally().loaded, 1) << c.what << ": the rebuilt blob is good";
    }
}

TEST_F(ProgramCacheTest, EditedShaderTextMakesTheKeptBlobStale) {
    ASSERT_TRUE(Build());
    // A trailing comment changes the text but not what the shader draws, so the refusal must come
    // from comparing the source.
    ASSERT_TRUE(Build(std::string(Fragment) + "// tinted differently\n"));
    EXPECT_EQ(ProgramCache::Tally().loaded, 0);
    EXPECT_EQ(ProgramCache::Tally().rejected, 1);
}

}  // namespace
