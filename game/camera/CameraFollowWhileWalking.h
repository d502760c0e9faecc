#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Zelk::General {
class CameraTouchToMove;
class FollowTransform;
}  // namespace Zelk::General

// Shares one camera between a follower and the touch camera: the camera follows its target while the
// target moves, stays wherever the player drags the view, and goes back to following once the target
// walks again. It drives the follower itself (which is left disabled) after every frame, so the
// follow lands before the touch camera's glide target is brought along.
class CameraFollowWhileWalking : public engine::Behaviour {
public:
    engine::Ref<Zelk::General::CameraTouchToMove> touchCamera;
    engine::Ref<Zelk::General::FollowTransform> follow;
    float walkingSpeed = 0.5f;  // metres per second the target must move to count as walking
    float dragInches = 0.05f;   // how far the pointer must travel in a pan before the view is let go

    bool IsFollowing() const { return following; }

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    bool following = true;
    glm::vec3 lastTargetPosition{0.0f};
    glm::vec2 pressPosition{0.0f};
};
