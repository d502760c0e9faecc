#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/data/GameEnums.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace Quests {

// One merge item a quest asks for: exactly this type at exactly this level.
class QuestRequirement {
public:
    QuestRequirement() = default;
    QuestRequirement(ResourceItemType type, int level) : itemType(type), itemLevel(level) {}

    ResourceItemType ItemType() const { return itemType; }
    int ItemLevel() const { return itemLevel; }  // 0-based merge level

    // Whether the board's live items hold one of this type and level.
    bool IsPresentOnBoard() const;

    ResourceItemType itemType = ResourceItemType::Undefined;
    int itemLevel = 0;
};

// A quest as the designer writes it on its spot. Nothing of it is saved: it is there whenever its spot
// is, and what completing it changes is whatever onCompletion is wired to.
class QuestInfo {
public:
    const std::string& Name() const { return name; }
    const std::string& Description() const { return description; }
    const std::shared_ptr<engine::Sprite>& QuestIcon() const { return questIcon; }
    const std::vector<QuestRequirement>& Requirements() const { return requirements; }
    engine::GameObject* FillAnchor() const { return fillAnchor.Get(); }
    engine::Hook<>& OnCompletion() { return onCompletion; }

    // Every requirement tested on its own, so two equal ones are both met by one matching item.
    bool AllRequirementsPresent() const;

    std::string name;
    std::string description;  // kept with the quest; the panel does not show it
    std::shared_ptr<engine::Sprite> questIcon;
    std::vector<QuestRequirement> requirements;  // in the panel's order
    engine::Ref<engine::GameObject> fillAnchor;
    engine::Hook<> onCompletion;  // told 1.5 s after a successful completion
};

}  // namespace Quests
