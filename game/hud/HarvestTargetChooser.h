#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace Player {
class PlayerToolsInventory;
}
namespace Zelk::General::TargetIndicator {
class TargetIndicator;
}

// Points the island's target indicator at the nearest generator the player can harvest now (standing,
// and with a tool the player owns), or at whatever PointAt names instead. The indicator is shown while
// there is a target and hidden while there is none.
class HarvestTargetChooser : public engine::Behaviour {
public:
    engine::Ref<Zelk::General::TargetIndicator::TargetIndicator> indicator;
    engine::Ref<engine::GameObject> player;
    engine::Ref<Player::PlayerToolsInventory> toolsInventory;
    float refreshSeconds = 0.5f;  // how often the nearest generator is looked for again

    // Points at this object from now on (the next quest's spot); null goes back to the generators.
    void PointAt(engine::GameObject* target);
    engine::GameObject* CurrentTarget() const { return current.Get(); }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::GameObject* NearestHarvestable() const;
    void Choose();

    engine::Ref<engine::GameObject> pinned;
    engine::Ref<engine::GameObject> current;
    bool shown = false;
    float untilRefresh = 0.0f;  // seconds
};
