/*
 * Works out which object the indicator should mark and passes it on only when something changed.
 * The start, the refresh countdown and a new pin all end in Choose, which restarts the countdown,
 * prefers the pin to the nearest harvest and compares the result with what it last handed over.
 */
#include "game/hud/HarvestTargetChooser.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/resource/ResourceGenerator.h"
#include "game/ui/TargetIndicator.h"

void HarvestTargetChooser::PointAt(engine::GameObject* target) {
    pinned = target;
    Choose();
}

void HarvestTargetChooser::OnStart() {
    Choose();
}

void HarvestTargetChooser::OnUpdate() {
    untilRefresh -= engine::Time::DeltaTime();
    if (untilRefresh <= 0.0f) Choose();
}

engine::GameObject* HarvestTargetChooser::NearestHarvestable() const {
    const auto* from = player.Get();
    if (!from) return nullptr;
    const glm::vec3 at = from->GetTransform().Position();
    const auto* tools = toolsInventory.Get();
    engine::GameObject* nearest = nullptr;
    // Infinity lets the first generator that passes the checks win; the strict comparison below
    // keeps the earlier one on a tie.
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (auto* root : engine::SceneManager::ActiveScene().RootObjects()) {
        for (auto* generator : root->GetComponentsInChildren<Resource::ResourceGenerator>(false)) {
            if (generator->IsDepleted() || generator->HasBeenDepleted()) continue;
            // Without an inventory the tool check is skipped and any standing generator counts.
            if (tools && !tools->HasTool(generator->RequiredAttackTool())) continue;
            const float distance = glm::length(generator->GetTransform().Position() - at);
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = &generator->GetGameObject();
            }
        }
    }
    return nearest;
}

void HarvestTargetChooser::Choose() {
    untilRefresh = refreshSeconds;
    auto* shower = indicator.Get();
    if (!shower) return;
    engine::GameObject* next = pinned.Get() ? pinned.Get() : NearestHarvestable();
    if (next != current.Get()) {
        current = next;
        if (next) shower->SetTarget(next);
    }
    // shown remembers the last state sent, so Display and Hide are called only on a change.
    if (next && !shown) shower->Display();
    if (!next && shown) shower->Hide();
    shown = next != nullptr;
}
