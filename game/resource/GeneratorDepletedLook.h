#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Resource {

class ResourceGenerator;

// What a spent generator looks like: its look shrinks away and what is left (a stump, rubble) shows.
class GeneratorDepletedLook : public engine::Behaviour {
public:
    engine::Ref<ResourceGenerator> generator;
    engine::Ref<engine::GameObject> leftover;
    // What marks the generator as harvestable, gone with it.
    engine::Ref<engine::GameObject> hideWhenSpent;
    float shrinkSeconds = 0.35f;
    float growSeconds = 0.6f;  // a regrown look grows from nothing to its size in this time

    void Deplete();
    // Spent from the start: what is left shows at once, with no shrinking.
    void ShowSpent();
    // The generator stands again: what is left goes, the mark comes back and the new look grows in.
    void Regrow();

protected:
    void OnStart() override;

private:
    engine::Routine Shrink(engine::Ref<engine::GameObject> look);
    engine::Routine Grow(engine::Ref<engine::GameObject> look);
};

}  // namespace Resource
