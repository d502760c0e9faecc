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

    void Deplete();

protected:
    void OnStart() override;

private:
    engine::Routine Shrink(engine::Ref<engine::GameObject> look);
};

}  // namespace Resource
