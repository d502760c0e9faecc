#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine {

enum class BillboardMode {
    // The camera's own rotation: flat to the screen, as a health bar or a label should be.
    CameraRotation,
    // Turned towards the camera's position: flat to the line of sight, for big things off to the side.
    LookAtCamera,
};

// Keeps its object turned to a camera, so world text (damage numbers) and world-space canvases
// (health bars) read the right way round from wherever the camera is. The renderer turns every
// enabled billboard just before it draws, after every frame call has moved the camera, so a
// following camera never leaves them a frame behind. The object's +Z points away from the camera,
// +Y up the screen, which is how text and canvases lie.
class Billboard : public Behaviour {
public:
    BillboardMode mode = BillboardMode::CameraRotation;
    // Null faces the main camera.
    Ref<Camera> camera;
    // Turned about the world's up axis only: stands straight however steeply the camera looks down.
    bool upright = false;

    // Turns this object now; does nothing without a camera.
    void Face();
    // Turns every enabled billboard on an active object.
    static void FaceAll();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
