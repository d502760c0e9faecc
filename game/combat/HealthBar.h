#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
namespace Combat {
class DamageableActor;
}

// The world-space bar over an actor (an enemy or the player): follows its health-bar anchor, faces the
// camera as it was when the bar appeared, and goes when the actor is killed.
class HealthBar : public engine::Behaviour {
public:
    engine::Ref<Combat::DamageableActor> target;
    engine::Ref<engine::Image> fillBar;
    engine::Ref<engine::Text> currentHealthLabel;

    void Setup(Combat::DamageableActor* actor);
    float Shown() const { return shown; }

    // Where the template lies in the resources folder.
    static constexpr const char* TemplatePath = "Prefabs/HealthBar";

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void Display(float fraction);
    void OnTargetKilled();

    engine::CallbackToken healthToken{};
    engine::CallbackToken killedToken{};
    engine::Ref<Combat::DamageableActor> subscribedTo;
    float shown = -1.0f;
    // A bar made with its actor is told nothing until the actor's health is first set before its
    // first frame; it reads the health once itself then.
    bool firstDisplayPending = true;
};
