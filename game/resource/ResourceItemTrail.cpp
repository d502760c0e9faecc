/*
 * Starts the trail's particles when the item fires onCollect; with no item set at creation,
 * nothing is hooked up.
 */
#include "game/resource/ResourceItemTrail.h"

#include "engine/render/ParticleSystem.h"
#include "game/resource/ResourceItem.h"

namespace Resource {

void ResourceItemTrail::OnCreate() {
    auto* owner = item.Get();
    if (!owner) return;
    owner->onCollect.Add(this, [this] {
        if (auto* particles = trail.Get()) particles->Play();
    });
}

}  // namespace Resource
