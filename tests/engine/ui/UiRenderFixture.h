#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/HeadlessBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/FrameLoop.h"
#include "tests/support/EngineFixture.h"

namespace ui_test {

// Draws offscreen through the headless backend's GL context, at a size where UI text is readable.
// There is no skipping: a machine that cannot make the context fails these tests.
class UiRenderTest : public testing_support::EngineTest {
protected:
    static constexpr int Width = 270;   // pixels; a quarter of the 1080 x 1920 reference
    static constexpr int Height = 480;  // pixels

    void SetUp() override {
        EngineTest::SetUp();
        engine::HeadlessBackendOptions options;
        options.render = true;
        options.width = Width;
        options.height = Height;
        backend = std::make_unique<engine::HeadlessBackend>(options);
        ASSERT_TRUE(backend->Init()) << "no offscreen OpenGL 3.3 context; see the logged SDL error";
        renderer = std::make_unique<engine::Renderer>();
    }

    void TearDown() override {
        renderer.reset();
        EngineTest::TearDown();
        backend.reset();
    }

    std::shared_ptr<engine::Texture> Frame() {
        engine::RunFrame(*backend, *engine, renderer.get());
        return renderer->ReadFrame();
    }

    // Next to the test binary, so a look at the picture is one file away.
    bool Keep(const std::string& name) {
        std::filesystem::path folder =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
        return renderer->CaptureScreenshot(folder / name);
    }

    std::unique_ptr<engine::HeadlessBackend> backend;
    std::unique_ptr<engine::Renderer> renderer;
};

struct PixelCheck {
    const char* what;
    int x, y;
    engine::Color32 expected;
};

inline ::testing::AssertionResult Near(const engine::Texture& frame, const PixelCheck& check,
                                       int tolerance = 6) {
    engine::Color32 seen = frame.GetPixel(check.x, check.y);
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(seen.r, check.expected.r) || off(seen.g, check.expected.g) || off(seen.b, check.expected.b))
        return ::testing::AssertionFailure()
               << check.what << " at (" << check.x << ", " << check.y << "): saw (" << int(seen.r) << ", "
               << int(seen.g) << ", " << int(seen.b) << "), expected (" << int(check.expected.r) << ", "
               << int(check.expected.g) << ", " << int(check.expected.b) << ")";
    return ::testing::AssertionSuccess();
}

// Pixels in the rectangle brighter than the threshold on every channel: glyphs on a dark ground.
inline int BrightPixels(const engine::Texture& frame, int x0, int y0, int x1, int y1, int threshold = 200) {
    int bright = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            engine::Color32 c = frame.GetPixel(x, y);
            if (c.r > threshold && c.g > threshold && c.b > threshold) ++bright;
        }
    return bright;
}

}  // namespace ui_test
