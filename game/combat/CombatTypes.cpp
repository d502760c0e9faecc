/*
 * Registers the damage number and its pool by name, with their base and configurable fields, and
 * hooks up the pool's static reset.
 */
#include "game/combat/CombatTypes.h"

#include "engine/core/StaticReset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/TextRenderer.h"
#include "game/combat/DamagePopoff.h"
#include "game/combat/DamageTextPool.h"

void RegisterCombatTypes(engine::TypeRegistry& registry) {
    // The pool, its owner and the random source are class-wide, so they do not end with an object
    // and need a reset of their own.
    engine::StaticResets::Register("DamageTextPool", &DamageTextPool::Reset);
    // The start position, spawn time, direction and launch force are left out because Setup writes
    // them at each showing.
    registry.Class<DamagePopoff>("DamagePopoff")
        .Base<engine::Behaviour>()
        .Field("textMesh", &DamagePopoff::textMesh)
        .Field("lifetime", &DamagePopoff::lifetime)
        .Field("yCurve", &DamagePopoff::yCurve)
        .Field("scaleCurve", &DamagePopoff::scaleCurve);
    registry.Class<DamageTextPool>("DamageTextPool")
        .Base<engine::Behaviour>()
        .Field("popoffTemplate", &DamageTextPool::popoffTemplate)
        .Field("initialSize", &DamageTextPool::initialSize);
}
