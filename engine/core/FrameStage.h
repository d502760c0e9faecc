#pragma once

#include <string_view>

namespace engine {

// The stages of one frame, in the order Engine::Step runs them. The fixed steps run FixedUpdate and
// Physics once per step (none in a short frame, several in a long one).
enum class FrameStage {
    PlatformEvents,  // focus, pause and quit as the platform posted them; the host sampled input before
    PointerEvents,   // the event systems turn the frame's pointers into pointer events
    FixedSteps,      // as many fixed steps as the frame's time holds
    FixedUpdate,     // in each fixed step: the components' fixed-step calls
    Physics,         // in each fixed step: the simulation of every world, each followed by its contacts
    Update,          // every-frame calls
    Routines,        // frame routines
    Animators,       // animator states, transitions and clip events; legacy animations
    LateUpdate,      // after-every-frame calls
    UiLayout,        // the canvases take their places and their trees follow
    Audio,           // the audio sources, on unscaled time
    EndOfFrame,      // pending destroys
    Drawing,         // what the host draws the frame with, when it gave one
    SceneLoad,       // pending scene loads and unloads, so a new scene is first drawn after its start calls
};

std::string_view FrameStageName(FrameStage stage);

// What the host draws a frame with (a renderer and the window it presents to), handed to Engine::Step
// for the frames it draws; the drawing stage calls it once.
class IFrameDrawer {
public:
    virtual ~IFrameDrawer() = default;
    virtual void DrawFrame() = 0;
};

}  // namespace engine
