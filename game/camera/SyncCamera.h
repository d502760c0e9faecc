#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace Zelk::General {

// Keeps its own camera in step with another after every frame: place, turn, scale and zoom.
class SyncCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> syncToCamera;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    engine::Ref<engine::Camera> thisCamera;
};

}  // namespace Zelk::General
