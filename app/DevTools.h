#pragma once

#include <memory>

#include "app/Options.h"

class DevOverlay;
class Host;

namespace engine {
class PhysicsDebugView;
}

// The development build's tools (--dev): the tester's overlay (F1) with its jumps of the clock, the
// view of the physics and navigation (F3), and the flags that start an offline timer and save or load
// a save state, and the blow that hurts the player at a frame. A normal build has none of them.
class DevTools {
public:
    // The flags that act once the first scene is up: the offline timer to start, the state to load.
    static void ApplyStartFlags(const Options& options);

    // The overlay and the F3 view, in a development run that draws.
    DevTools(const Options& options, Host& host);
    ~DevTools();
    DevTools(const DevTools&) = delete;
    DevTools& operator=(const DevTools&) = delete;

    // Before each frame (0 is the first): the blow --hurt-player deals at its frame.
    void BeforeFrame(int frame);
    // After each frame: the overlay hooks into the frame's drawing, F3 shows or hides the view.
    void AfterFrame();
    // As the run ends: the save state the run was asked to save; false when it was not written.
    bool BeforeRunEnds();

private:
    const Options& options;
    Host& host;
    std::unique_ptr<DevOverlay> overlay;
    std::unique_ptr<engine::PhysicsDebugView> physicsView;
};
