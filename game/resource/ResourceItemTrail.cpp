/*
 * Subscribes to the item's onCollect at creation, so that the particle system starts playing when
 * the item is collected.
 */
#include "resource/ResourceItemTrail.h"

#include "render/ParticleSystem.h"
#include "resource/ResourceItem.h"

namespace Resource {

void ResourceItemTrail::OnCreate() {
    auto* owner = item.Get();
    if (!owner) return;
    owner->onCollect.Add(this, [this] {
        if (auto* particles = trail.Get()) particles->Play();
    });
}

}  // namespace Resource
