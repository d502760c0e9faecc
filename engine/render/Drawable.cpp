#include "engine/render/Drawable.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
std::vector<Drawable*>& Live() {
    return Engine::Current().Renderables().drawables;
}
}  // namespace

const std::vector<Drawable*>& Drawable::Registered() {
    static const std::vector<Drawable*> none;
    return Engine::TryCurrent() ? Live() : none;
}

void Drawable::OnEnable() {
    if (registered) return;
    Live().push_back(this);
    registered = true;
}

void Drawable::OnDisable() {
    if (!registered) return;
    registered = false;
    auto& live = Live();
    // The newest goes first when a scene is torn down back to front; otherwise the order is kept.
    if (!live.empty() && live.back() == this) {
        live.pop_back();
        return;
    }
    if (auto at = std::find(live.begin(), live.end(), this); at != live.end()) live.erase(at);
}

Bounds TransformBounds(const Bounds& local, const glm::mat4& matrix) {
    glm::vec3 center = glm::vec3(matrix * glm::vec4(local.center, 1.0f));
    // Each world axis gathers the absolute reach of every local axis.
    glm::mat3 linear(matrix);
    // Half sizes (2, 1, 1) turned 90 degrees about Z become (1, 2, 1).
    glm::vec3 extents(0.0f);
    for (int column = 0; column < 3; ++column) extents += glm::abs(linear[column]) * local.extents[column];
    Bounds result;
    result.center = center;
    result.extents = extents;
    return result;
}

}  // namespace engine
