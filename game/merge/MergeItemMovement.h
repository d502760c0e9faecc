#pragma once

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/merge/MergeTypes.h"
#include "game/ui/SingleLayer.h"

namespace Merge {

// Moves an item by exponential approach: following a point while dragged, or gliding to a target
// object after a drop, swap or merge.
class MergeItemMovement : public engine::Behaviour {
public:
    engine::CallbackList<> completedAutoMovementAction;

    void ManualMove(const glm::vec3& point);
    // instant places the item on the target and ends the move within this call.
    void AutoMoveToTarget(engine::Transform& target, bool instant, float speedMultiplier);

    bool InManualMoveMode() const { return inManualMoveMode; }
    bool InAutoMoveMode() const { return inAutoMoveMode; }

    // Tuning fields. Rates are per second: each frame covers clamp01(rate × frame time) of what is left.
    float manualMoveLerpStrength = 1.0f;
    float autoMoveLerpStrength = 1.0f;
    bool changeLayerOnMove = false;
    Zelk::General::SingleLayer stationaryLayer;
    Zelk::General::SingleLayer moveLayer;

protected:
    void OnUpdate() override;

private:
    friend void ::RegisterMergeTypes(engine::TypeRegistry& registry);

    void EndAutoMove();
    void SwitchLayer(const Zelk::General::SingleLayer& layer);

    bool inManualMoveMode = false;
    bool inAutoMoveMode = false;
    glm::vec3 manualMoveTargetPosition{0.0f};
    engine::Ref<engine::GameObject> autoMoveTarget;
    float autoMoveSpeedMultiplier = 1.0f;
};

}  // namespace Merge
