#pragma once

#include <memory>

namespace engine {

class Engine;
class PhysicsSystem;
class AnimationSystem;
class UiSystem;
class AudioSystem;
class RenderRegistry;
class NavRegistry;

// The systems above core that one engine owns, one object each: made with the engine and destroyed with
// it once its scenes are gone. None of them subscribes to the engine by itself: the frame calls each at
// its stage (see FrameStage), so their order is the frame's and not the order they were first used in.
class IEngineSystems {
public:
    virtual ~IEngineSystems() = default;

    virtual PhysicsSystem& Physics() = 0;
    virtual AnimationSystem& Animation() = 0;
    virtual UiSystem& Ui() = 0;
    virtual AudioSystem& Audio() = 0;
    // The scene's cameras, lights, drawables and billboards.
    virtual RenderRegistry& Renderables() = 0;
    // The navigation mesh and its agents.
    virtual NavRegistry& Navigation() = 0;

    // The stages the systems run.
    virtual void DispatchPointerEvents() = 0;
    virtual void StepPhysics(double seconds) = 0;
    virtual void StepAnimators() = 0;
    virtual void LayOutUi() = 0;
    virtual void StepAudio() = 0;
};

// Makes the systems of a new engine. Defined in engine/runtime, the one folder that sees every system,
// so that core includes nothing above itself.
std::unique_ptr<IEngineSystems> MakeEngineSystems(Engine& engine);

}  // namespace engine
