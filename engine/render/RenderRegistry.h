#pragma once

#include <vector>

namespace engine {

class Billboard;
class Camera;
class Drawable;
class Light;

// What one engine's scenes have enabled for drawing, each list in the order its items were enabled:
// the cameras, lights, drawables and billboards (see Camera::AllCameras, Light::AllLights,
// Drawable::Registered, Billboard::FaceAll).
class RenderRegistry {
public:
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<Drawable*> drawables;
    std::vector<Billboard*> billboards;
};

}  // namespace engine
