/*
 * Builds a row of pips over a generator and keeps it in step with the generator's health, and
 * separately flashes the generator's look when it is struck. OnStart creates the materials and
 * pips and subscribes Flash to the damage and depletion events. OnUpdate polls distance and health
 * each frame, while a flash runs as a routine that swaps materials and hands them back through
 * EndFlash.
 */
#include "game/resource/GeneratorHealthDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/resource/ResourceGenerator.h"
#include "game/resource/ResourceGeneratorVisual.h"

namespace Resource {

namespace {
constexpr float kPipGap = 1.5f;  // pip sizes from one pip's centre to the next
}

void GeneratorHealthDisplay::OnStart() {
    leftMaterial = engine::Material::Create(leftColor, engine::ShaderKind::Unlit);
    spentMaterial = engine::Material::Create(spentColor, engine::ShaderKind::Unlit);
    flashMaterial = engine::Material::Create(flashColor, engine::ShaderKind::Unlit);
    auto* owner = generator.Get();
    // Without a generator no row is built, and OnUpdate returns early on the null row.
    if (!owner) return;
    // The maximum is read once, so the number of pips stays fixed from here on.
    BuildPips(owner->MaxHealth());
    owner->receivedDamageEvent.AddListener(this, &GeneratorHealthDisplay::Flash);
    owner->depletedEvent.AddListener(this, &GeneratorHealthDisplay::Flash);
}

void GeneratorHealthDisplay::BuildPips(int count) {
    row = engine::GameObject::Create("HealthPips", &GetTransform());
    row->GetTransform().SetLocalPosition({0.0f, height, 0.0f});
    const auto sphere = engine::MeshFactory::Primitive(engine::PrimitiveType::Sphere);
    // Centres the row on the generator: three pips of size 0.2 give a first offset of -0.3, and
    // the pips stand at -0.3, 0 and 0.3.
    const float first = -0.5f * kPipGap * pipSize * static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i) {
        auto* pip = engine::GameObject::Create("Pip", &row->GetTransform());
        // Laid out along the world's x, across the view of the camera behind the player.
        pip->GetTransform().SetPosition(row->GetTransform().Position() +
                                        glm::vec3(first + kPipGap * pipSize * static_cast<float>(i), 0, 0));
        pip->GetTransform().SetLocalScale(glm::vec3(pipSize));
        auto* renderer = pip->AddComponent<engine::MeshRenderer>();
        renderer->mesh = sphere;
        renderer->material = leftMaterial;
        renderer->castShadows = false;
        pips.push_back(renderer);
    }
    // Hidden until OnUpdate finds the player close enough.
    row->SetActive(false);
}

bool GeneratorHealthDisplay::PipsShown() const {
    return row && row->ActiveSelf();
}

void GeneratorHealthDisplay::ShowHealth(int left) {
    lit = left;
    for (std::size_t i = 0; i < pips.size(); ++i)
        pips[i]->material = static_cast<int>(i) < left ? leftMaterial : spentMaterial;
}

void GeneratorHealthDisplay::OnUpdate() {
    auto* owner = generator.Get();
    if (!owner || !row) return;
    if (!player) player = engine::GameObject::FindWithTag("Player");
    bool near = false;
    if (auto* walker = player.Get(); walker && !owner->IsDepleted()) {
        glm::vec3 apart = walker->GetTransform().Position() - owner->GetTransform().Position();
        // Height is dropped, so a player on higher or lower ground counts by horizontal distance
        // alone.
        apart.y = 0.0f;
        near = glm::dot(apart, apart) <= showDistance * showDistance;
    }
    if (row->ActiveSelf() != near) row->SetActive(near);
    // Colours are refreshed only while the row shows, so lit may lag behind while the player is
    // away. It starts at -1, which no health from zero up matches, so the first showing sets the
    // colours.
    if (near && lit != owner->CurrentHealth()) ShowHealth(owner->CurrentHealth());
}

void GeneratorHealthDisplay::Flash() {
    // A second flash over a running one would record flashMaterial as the renderers' own material
    // and leave them white.
    if (!flashing) StartRoutine(FlashFor(flashSeconds));
}

engine::Routine GeneratorHealthDisplay::FlashFor(float seconds) {
    auto* owner = generator.Get();
    auto* look = owner ? owner->resourceGeneratorVisual.Get() : nullptr;
    if (!look) co_return;
    for (auto* renderer : look->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(false)) {
        flashed.emplace_back(renderer, renderer->material);
        renderer->material = flashMaterial;
    }
    flashing = true;
    for (float t = 0.0f; t < seconds; t += engine::Time::DeltaTime()) co_await engine::NextFrame();
    EndFlash();
}

void GeneratorHealthDisplay::EndFlash() {
    // A renderer destroyed during the flash is skipped. Running this again with nothing recorded
    // does no harm, which OnDisable relies on.
    for (auto& [renderer, material] : flashed)
        if (auto* still = renderer.Get()) still->material = material;
    flashed.clear();
    flashing = false;
}

void GeneratorHealthDisplay::OnDisable() {
    EndFlash();
}

}  // namespace Resource
