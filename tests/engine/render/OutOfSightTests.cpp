// A window nobody can see (minimised or hidden) gets no frames drawn: the game goes on, GL is handed
// nothing, and the backend waits out the frame instead of presenting.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/GpuCounters.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/FrameLoop.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;

namespace {

// The offscreen backend with a window that can be put out of sight, counting what the loop asks of it.
class HideableBackend final : public HeadlessBackend {
public:
    explicit HideableBackend(HeadlessBackendOptions options) : HeadlessBackend(options) {}

    bool OutOfSight() const override { return hidden; }
    void Present() override {
        ++presents;
        HeadlessBackend::Present();
    }
    void WaitForNextFrame() override { ++waits; }

    bool hidden = false;
    int presents = 0;
    int waits = 0;
};

class OutOfSightTest : public testing_support::RenderTest {};

TEST_F(OutOfSightTest, AMinimisedWindowIssuesNoDrawCallsAndWaitsInsteadOfPresenting) {
    HeadlessBackendOptions options;
    options.render = true;
    options.width = Width;
    options.height = Height;
    backend.reset();  // this test's window holds the GL context
    HideableBackend window(options);
    ASSERT_TRUE(window.Init());
    AddCamera({0, 2, -5}, {0, 0, 0});
    AddShape(PrimitiveType::Box, {0, 0.5f, 0}, Material::Create(Color::Red));
    const auto frameCount = [] { return Time::FrameCount(); };

    struct Phase {
        const char* what;
        bool hidden;
        bool drawn;
    };
    const Phase phases[] = {
        {"in sight", false, true}, {"minimised", true, false}, {"shown again", false, true}};
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.what);
        window.hidden = phase.hidden;
        const GpuCounters before = IssuedToGpu();
        const int presents = window.presents;
        const int waits = window.waits;
        const auto frames = frameCount();
        for (int i = 0; i < 3; ++i) RunFrame(window, *engine, renderer.get());
        const GpuCounters issued = IssuedToGpu() - before;
        EXPECT_EQ(frameCount() - frames, 3) << "the game goes on either way";
        if (phase.drawn) {
            EXPECT_GE(issued.drawCalls, 3u);
            EXPECT_GE(issued.programs, 3u);
            EXPECT_GE(issued.triangles, 3u * 12u) << "the box's 12 triangles each frame";
            EXPECT_EQ(window.presents - presents, 3);
            EXPECT_EQ(window.waits - waits, 0);
        } else {
            EXPECT_EQ(issued.drawCalls, 0u);
            EXPECT_EQ(issued.programs, 0u);
            EXPECT_EQ(issued.triangles, 0u);
            EXPECT_EQ(window.presents - presents, 0);
            EXPECT_EQ(window.waits - waits, 3);
        }
    }
    EXPECT_GE(renderer->LastFrameStats().issued.drawCalls, 1u) << "the frame's share is kept with its stats";
    renderer.reset();  // while the window's GL context is still there
}

}  // namespace
