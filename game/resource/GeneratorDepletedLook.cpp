/*
 * Swaps a generator's look for its remains when it is spent, and back again when it regrows.
 * OnStart ties Deplete to the generator's depletedEvent, while ShowSpent and Regrow are left to
 * callers. The leftover and the marker switch at once; the change of size runs in a routine over
 * several frames.
 */
#include "game/resource/GeneratorDepletedLook.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/resource/ResourceGenerator.h"
#include "game/resource/ResourceGeneratorVisual.h"

namespace Resource {

void GeneratorDepletedLook::OnStart() {
    if (auto* owner = generator.Get())
        owner->depletedEvent.AddListener(this, &GeneratorDepletedLook::Deplete);
}

void GeneratorDepletedLook::Deplete() {
    if (auto* rest = leftover.Get()) rest->SetActive(true);
    if (auto* marker = hideWhenSpent.Get()) marker->SetActive(false);
    auto* owner = generator.Get();
    auto* look = owner ? owner->resourceGeneratorVisual.Get() : nullptr;
    if (look) StartRoutine(Shrink(engine::Ref<engine::GameObject>(&look->GetGameObject())));
}

void GeneratorDepletedLook::ShowSpent() {
    if (auto* rest = leftover.Get()) rest->SetActive(true);
    if (auto* marker = hideWhenSpent.Get()) marker->SetActive(false);
}

// Call this after the generator's RefreshVisual: it grows whichever look the generator holds now,
// and Grow takes that look's current scale as the full size.
void GeneratorDepletedLook::Regrow() {
    if (auto* rest = leftover.Get()) rest->SetActive(false);
    if (auto* marker = hideWhenSpent.Get()) marker->SetActive(true);
    auto* owner = generator.Get();
    auto* look = owner ? owner->resourceGeneratorVisual.Get() : nullptr;
    if (look) StartRoutine(Grow(engine::Ref<engine::GameObject>(&look->GetGameObject())));
}

// Halfway through, u is 0.5 and the scale is 1 - 0.125, or 0.875 of full size.
engine::Routine GeneratorDepletedLook::Grow(engine::Ref<engine::GameObject> look) {
    const glm::vec3 full = look ? look->GetTransform().LocalScale() : glm::vec3(1.0f);
    for (float t = 0.0f; t < growSeconds; t += engine::Time::DeltaTime()) {
        auto* object = look.Get();
        if (!object) co_return;
        // Eased out: quick at first, settling into its size.
        const float u = 1.0f - std::clamp(t / growSeconds, 0.0f, 1.0f);
        object->GetTransform().SetLocalScale(full * (1.0f - u * u * u));
        co_await engine::NextFrame();
    }
    // The loop ends before setting the exact full size, so it is set here; with growSeconds at
    // zero this is the only step.
    if (auto* object = look.Get()) object->GetTransform().SetLocalScale(full);
}

// Squaring what is left makes the shrinking fast at first: halfway through, the look is at a
// quarter of its starting scale.
engine::Routine GeneratorDepletedLook::Shrink(engine::Ref<engine::GameObject> look) {
    const glm::vec3 start = look ? look->GetTransform().LocalScale() : glm::vec3(1.0f);
    for (float t = 0.0f; t < shrinkSeconds; t += engine::Time::DeltaTime()) {
        auto* object = look.Get();
        // The look can be destroyed between frames, so the reference is read anew each time.
        if (!object) co_return;
        const float left = 1.0f - std::clamp(t / shrinkSeconds, 0.0f, 1.0f);
        object->GetTransform().SetLocalScale(start * left * left);
        co_await engine::NextFrame();
    }
    if (auto* object = look.Get()) object->SetActive(false);
}

}  // namespace Resource
