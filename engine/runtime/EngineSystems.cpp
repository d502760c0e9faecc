// Where an engine's systems are made: the one place that sees them all (see core/EngineSystems.h).
#include "engine/core/EngineSystems.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Owns one of each system and hands them out by reference, so those references last only as long
// as this object. The step methods just forward; the order of a frame's stages is up to the
// caller.
class EngineSystems final : public IEngineSystems {
public:
    explicit EngineSystems(Engine& engine) : physics(engine) {
        // The render layer cannot see physics; the soft ground shadows find the ground through this.
        BlobShadow::SetGroundProbe([](const glm::vec3& from, LayerMask layers) -> std::optional<glm::vec3> {
            // Looks straight down for at most 100 units: from a height of 5 it reaches down to
            // -95. No hit gives nullopt. The engine:: prefix is needed because plain Physics names
            // the accessor inside this class.
            RaycastHit hit;
            if (!engine::Physics::Raycast(Ray(from, {0.0f, -1.0f, 0.0f}), hit, 100.0f, layers))
                return std::nullopt;
            return hit.point;
        });
    }

    PhysicsSystem& Physics() override { return physics; }
    AnimationSystem& Animation() override { return animation; }
    UiSystem& Ui() override { return ui; }
    AudioSystem& Audio() override { return audio; }
    RenderRegistry& Renderables() override { return renderables; }
    NavRegistry& Navigation() override { return navigation; }

    void DispatchPointerEvents() override { ui.DispatchPointerEvents(); }
    void StepPhysics(double seconds) override { physics.Step(seconds); }
    void StepAnimators() override { animation.Step(); }
    void LayOutUi() override { ui.LayoutAll(); }
    void StepAudio() override { audio.Step(); }

private:
    // Members are built in this order and destroyed in reverse, so the renderable and navigation
    // registries exist before physics and outlive it.
    RenderRegistry renderables;
    NavRegistry navigation;
    PhysicsSystem physics;
    AnimationSystem animation;
    AudioSystem audio;
    UiSystem ui;
};

}  // namespace

std::unique_ptr<IEngineSystems> MakeEngineSystems(Engine& engine) {
    return std::make_unique<EngineSystems>(engine);
}

}  // namespace engine
