#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace Resource {

class ResourceGenerator;

// Shows what a generator has left while the player is near: a row of pips over it, one per blow it
// can take, lit for the blows left; and flashes its look white for a moment at every blow.
class GeneratorHealthDisplay : public engine::Behaviour {
public:
    engine::Ref<ResourceGenerator> generator;
    float height = 2.0f;        // world units above the generator's foot
    float showDistance = 4.5f;  // world units from the player within which the pips show
    float pipSize = 0.2f;       // world units across a pip
    float flashSeconds = 0.12f;
    engine::Color leftColor{1.0f, 0.86f, 0.25f, 1.0f};
    engine::Color spentColor{0.2f, 0.2f, 0.22f, 1.0f};
    engine::Color flashColor{1.0f, 1.0f, 1.0f, 1.0f};

    bool PipsShown() const;
    // Pips lit now; the number of blows left once the display has caught up with the generator.
    int LitPips() const { return lit; }
    int PipCount() const { return static_cast<int>(pips.size()); }
    bool Flashing() const { return flashing; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    // A flash cut short (the object switched off) leaves no renderer white.
    void OnDisable() override;

private:
    void BuildPips(int count);
    void ShowHealth(int left);
    void Flash();
    engine::Routine FlashFor(float seconds);
    void EndFlash();

    engine::GameObject* row = nullptr;
    std::vector<engine::MeshRenderer*> pips;
    // The look's renderers and their own materials while the flash shows.
    std::vector<std::pair<engine::Ref<engine::MeshRenderer>, std::shared_ptr<engine::Material>>> flashed;
    std::shared_ptr<engine::Material> leftMaterial, spentMaterial, flashMaterial;
    engine::Ref<engine::GameObject> player;
    int lit = -1;
    bool flashing = false;
};

}  // namespace Resource
