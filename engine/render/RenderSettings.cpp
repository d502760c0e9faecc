#include "engine/render/RenderSettings.h"

#include "engine/core/StaticReset.h"

namespace engine {

namespace {
// The environment whose values are in RenderSettings; compared only, never followed.
const RenderEnvironment* applied = nullptr;

[[maybe_unused]] const bool registered = [] {
    StaticResets::Register("RenderSettings", [] {
        RenderSettings::Reset();
        applied = nullptr;
    });
    return true;
}();
}  // namespace

void RenderSettings::Reset() {
    ambientLight = DefaultAmbientLight;
    fog = {};
    sky = {};
    shadows = {};
}

void RenderEnvironment::Apply() const {
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::fog = fog;
    RenderSettings::sky = sky;
    RenderSettings::shadows = shadows;
    applied = this;
}

void RenderEnvironment::OnEnable() {
    Apply();
}

void RenderEnvironment::OnLateUpdate() {
    // The one enabled last holds the settings; the others wait until it goes.
    if (applied == this || applied == nullptr) Apply();
}

void RenderEnvironment::OnDisable() {
    if (applied != this) return;
    RenderSettings::Reset();
    applied = nullptr;
}

}  // namespace engine
