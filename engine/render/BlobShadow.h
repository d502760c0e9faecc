#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <optional>

#include "engine/reflect/Layers.h"
#include "engine/render/Drawable.h"

namespace engine {

class Material;

// A soft dark disc on the ground under its object, drawn only while the render quality leaves the
// sun's shadow map out (QualityProfile::blobShadows), so the player, the generators and the flying
// items still stand on the island. It fades and widens as the object rises off the ground.
//   {"type": "BlobShadow", "radius": 0.6, "groundLayers": 1024}
class BlobShadow : public Drawable {
public:
    float radius = 0.5f;                               // world units, on the ground straight under the object
    float strength = 0.45f;                            // how dark its middle is, 0..1
    float fadeHeight = 6.0f;                           // world units off the ground where it has faded out
    LayerMask groundLayers = LayerMask::Everything();  // the layers the ground below is looked for on

    // Finds the ground under a point among the layers; set by the engine's physics once it is up.
    // Without it the disc lies at the object's own height.
    using GroundProbe = std::function<std::optional<glm::vec3>(const glm::vec3& from, LayerMask layers)>;
    static void SetGroundProbe(GroundProbe probe);

    Bounds WorldBounds() const override;

protected:
    void CollectDraws(std::vector<DrawCall>& calls) override;

private:
    // Where the disc lies and how strongly it shows; strength 0 when it shows nothing.
    struct Placement {
        glm::vec3 point{0.0f};
        float strength = 0.0f;
        float scale = 1.0f;
    };
    Placement Place() const;
    std::shared_ptr<Material> material;
};

}  // namespace engine
