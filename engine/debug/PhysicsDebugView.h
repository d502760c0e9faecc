#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Color.h"
#include "engine/render/DebugLineDrawer.h"
#include "engine/render/GpuCounters.h"

namespace engine {

class Renderer;

// The developer view of what the simulation sees, drawn over the scene while it is shown: static
// colliders, triggers, bodies (awake, asleep and kinematic each in their own colour) and the
// navigation mesh, with what a frame hands to GL (draw calls, program binds, triangles) at the top. The app
// turns it on and off (F3 with --dev). It reads both physics and navigation, so it sits in debug/, above the
// two, and neither of them knows it.
class PhysicsDebugView {
public:
    static constexpr Color kStatic{0.85f, 0.85f, 0.85f};
    static constexpr Color kTrigger{1.0f, 0.85f, 0.1f};
    static constexpr Color kAwake{0.2f, 1.0f, 0.3f};
    static constexpr Color kAsleep{0.3f, 0.5f, 1.0f};
    static constexpr Color kKinematic{1.0f, 0.3f, 1.0f};
    static constexpr Color kNavMesh{0.1f, 0.9f, 0.9f};

    // Draws into the renderer's overlay pass through the main camera while shown.
    explicit PhysicsDebugView(Renderer& renderer);
    ~PhysicsDebugView();
    PhysicsDebugView(const PhysicsDebugView&) = delete;
    PhysicsDebugView& operator=(const PhysicsDebugView&) = delete;

    bool Shown() const { return shown; }
    void SetShown(bool value) { shown = value; }
    void Toggle() { shown = !shown; }

    // The lines for everything the current engine's physics and navigation hold now.
    static void Collect(DebugLineDrawer& drawer);

private:
    void DrawCounters(OverlayPainter& painter, const GpuCounters& frame);

    Renderer* renderer;
    GpuCounters lastSeen;
    CallbackToken token = 0;
    bool shown = false;
    DebugLineDrawer drawer;
};

}  // namespace engine
