#pragma once

namespace engine {
class TypeRegistry;
}

// The attack loop, the player's tools and actions, and the required-tool bubbles.
void RegisterPlayerTypes(engine::TypeRegistry& registry);

// The action controller, which names the animator.
void RegisterPlayerActionTypes(engine::TypeRegistry& registry);
// The legacy-animation transition, which names the animation component.
void RegisterAnimationTransitionTypes(engine::TypeRegistry& registry);
