/*
 * Holds the health of a strikable object and borrows a display that shows the tool it needs.
 * Damage runs through IncrementHealth, which tells the subclass first and the public hook second.
 */
#include "game/player/AttackableComponent.h"

#include <algorithm>

#include "game/player/ToolDisplay.h"
#include "game/player/ToolRequirementDisplayManager.h"

void AttackableComponent::OnStart() {
    currentHealth = MaxHealth();
}

void AttackableComponent::IncrementHealth(int increment) {
    if (isDepleted) return;
    // Health 2 with increment -4 gives 0, not -2. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    currentHealth = std::clamp(currentHealth + increment, 0, std::max(0, MaxHealth()));
    if (currentHealth <= 0) {
        // Set before the hooks run, so a listener that strikes again returns at the top instead of
        // depleting the target twice.
        isDepleted = true;
        OnHealthDepleted();
        depletedEvent.Invoke();
        return;
    }
    if (increment < 0) {
        OnLoseHealth(-increment);
        receivedDamageEvent.Invoke();
    }
}

void AttackableComponent::RestoreFullHealth() {
    currentHealth = std::max(0, MaxHealth());
    isDepleted = false;
}

void AttackableComponent::MarkSpent() {
    currentHealth = 0;
    isDepleted = true;
}

void AttackableComponent::ShowRequiredTool() {
    if (!toolDisplay) toolDisplay = Tool::ToolRequirementDisplayManager::GetToolRequirementDisplay();
    auto* display = toolDisplay.Get();
    if (!display) return;
    display->Display(RequiredAttackTool());
    const engine::Bounds box = GetBounds();
    display->GetTransform().SetPosition(box.center + glm::vec3(0.0f, box.extents.y + 1.0f, 0.0f));
}

void AttackableComponent::HideRequiredTool() {
    auto* display = toolDisplay.Get();
    if (!display) return;
    display->Hide();
    // Letting go of the ref makes the next ShowRequiredTool ask the manager for a display again.
    toolDisplay = nullptr;
}

bool AttackableComponent::TryGetAttackableComponent(engine::GameObject& child,
                                                    AttackableComponent*& component) {
    component = child.GetComponentInParent<AttackableComponent>(true);
    return component != nullptr;
}
