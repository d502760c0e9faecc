#pragma once

#include <functional>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/GameEnums.h"

namespace engine {
class Collider;
}
namespace Zelk::Transition {
class BaseTransition;
}

namespace Tool {

// One physical tool on the character: its trigger shape switches on after the backswing of each swing
// and its contacts go to the subscribers.
class ToolPhysical : public engine::Behaviour {
public:
    engine::CallbackList<engine::Collider*> toolTriggerEnterAction;
    ::ToolType ToolType = ::ToolType::Undefined;
    float backswingTime = 0.1f;  // seconds of game time from swing start to the trigger switching on
    engine::Ref<engine::GameObject> colliderObject;
    engine::Ref<Zelk::Transition::BaseTransition> equipTransition;

    void Reset();
    void OnStartUseTool();
    void EndUseTool() { Reset(); }
    void EnableTool(bool enable, std::function<void()> onComplete = nullptr);
    // Designer-hook form of EnableTool(true) and EnableTool(false).
    void ShowTool() { EnableTool(true); }
    void HideTool() { EnableTool(false); }
    void OnToolTriggerEnter(engine::Collider* collider);

    bool IsUsingTool() const { return isUsingTool; }
    bool HasCompletedBackswing() const { return hasCompletedBackswing; }
    void BeginSwing(float now);

protected:
    void OnStart() override { Reset(); }
    void OnUpdate() override;

private:
    float startUseToolTime = 0.0f;
    bool hasCompletedBackswing = false;
    bool isUsingTool = false;
};

}  // namespace Tool
