#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/data/GameEnums.h"
#include "game/ui/SingleLayer.h"

namespace engine {
class Collider;
}
class AttackableComponent;

// The targeting brain on the wielder: keeps what is inside its area of influence and attacks the
// weakest target it may attack.
class AttackController : public engine::Behaviour {
public:
    std::vector<Zelk::General::SingleLayer> attackLayers;
    engine::Hook<AttackableComponent*> startAttackEvent;
    engine::Hook<ToolType> startAttackingWithToolEvent;
    engine::Hook<> stopAttackEvent;

    // Fed with the enter and exit contacts of the area-of-influence trigger.
    void OnDetectTriggerEnter(engine::Collider* collider);
    void OnDetectTriggerExit(engine::Collider* collider);
    void PauseTargeting(bool pause);
    void Refresh() { ChooseAttackTarget(); }
    void OnAttackableComponentDestroyed() { ChooseAttackTarget(); }

    AttackableComponent* CurrentTarget() const { return currentTarget.Get(); }
    std::vector<AttackableComponent*> TargetsInsideAreaOfInfluence() const;
    bool IsTargetingPaused() const { return pauseTargeting; }

protected:
    virtual bool CanAttack(AttackableComponent& target) const = 0;
    virtual void OnTargetEnterAreaOfInfluence(AttackableComponent& target) = 0;
    virtual void OnTargetExitAreaOfInfluence(AttackableComponent& target) = 0;

private:
    bool OnAttackLayer(const engine::Collider& collider) const;
    void ChooseAttackTarget();
    void StopAttacking();

    std::vector<engine::Ref<AttackableComponent>> targetsInsideAreaOfInfluence;
    engine::Ref<AttackableComponent> currentTarget;
    bool pauseTargeting = false;
};
