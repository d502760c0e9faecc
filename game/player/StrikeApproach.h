#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AttackController;
class AttackableComponent;
class CharacterMotor;
class PlayerController;

// Steps the idle character in toward the target it attacks until the target's surface is within the
// swing's sure reach, so a target picked at the edge of the area of influence is struck, not swung at
// from too far. The stick always wins: while the character walks, it does nothing.
class StrikeApproach : public engine::Behaviour {
public:
    engine::Ref<AttackController> attackController;
    engine::Ref<CharacterMotor> motor;
    engine::Ref<PlayerController> player;
    // World units from the character's centre to the target's surface that every swing's hit volume
    // covers, whichever way the swing starts.
    float reach = 1.15f;
    float speed = 2.5f;  // world units per second

    // Horizontal world units from this object to the nearest solid shape of the target; 0 inside it,
    // a large number when it has no solid shape.
    float SurfaceDistance(const AttackableComponent& target) const;

protected:
    void OnUpdate() override;
};
