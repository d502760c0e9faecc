#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
// The environment whose values are in RenderSettings; compared only, never followed.
const RenderEnvironment* applied = nullptr;

}  // namespace

void RenderSettings::Reset() {
    ambientLight = DefaultAmbientLight;
    fog = {};
    sky = {};
    shadows = {};
    applied = nullptr;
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
    // If A applied and then B, disabling A leaves B's values alone; disabling B resets them.
    if (applied != this) return;
    RenderSettings::Reset();
    applied = nullptr;
}

}  // namespace engine
