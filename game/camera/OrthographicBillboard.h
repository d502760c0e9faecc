#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

// Turns its object against the main camera every frame, so a flat picture faces an orthographic view.
class OrthographicBillboard : public engine::Behaviour {
protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::Camera> cachedMainCamera;
};
