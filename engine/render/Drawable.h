#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"

namespace engine {

class Material;
class Mesh;
class OverlayPainter;

// One mesh to draw with one material at one placement.
struct DrawCall {
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    glm::mat4 model{1.0f};
    Bounds worldBounds;
    int sortingOrder = 0;
    bool castShadows = false;    // drawn into the directional light's shadow map
    bool receiveShadows = true;  // lit surfaces only
};

// A component the renderer draws: in the world (through the cameras) or over the screen.
class Drawable : public Component {
public:
    // Among transparent surfaces and among screen overlays, lower numbers draw first (underneath).
    int sortingOrder = 0;

    virtual Bounds WorldBounds() const = 0;
    // The materials it draws with, shared with others; empty when it has none of its own choosing.
    virtual std::vector<std::shared_ptr<Material>> SharedMaterials() const { return {}; }
    // Its own instances of those materials, copied on first use so edits stay on this object.
    virtual std::vector<std::shared_ptr<Material>> Materials() { return {}; }
    // True for things drawn in screen pixels over every camera's picture.
    virtual bool InOverlay() const { return false; }
    // True when some of its draws may throw shadows (DrawCall::castShadows); the shadow pass asks
    // only these for their draws.
    virtual bool CastsShadows() const { return false; }

    // Enabled drawables on active objects, in the order they were enabled.
    static const std::vector<Drawable*>& Registered();

protected:
    friend class Renderer;
    // Adds what this drawable shows in the world this frame.
    virtual void CollectDraws(std::vector<DrawCall>& calls) = 0;
    virtual void DrawOverlay(OverlayPainter& /*painter*/) {}

    void OnEnable() override;
    void OnDisable() override;

private:
    // In the registered list: a scene build enables thousands, and looking each up in the list made
    // that quadratic.
    bool registered = false;
};

// The box around local bounds once moved, turned and scaled by the matrix.
Bounds TransformBounds(const Bounds& local, const glm::mat4& matrix);

}  // namespace engine
