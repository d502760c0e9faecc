#include "game/ui/PlatformObjectEnabler.h"

#include "engine/core/GameObject.h"

namespace Zelk::General {

void PlatformObjectEnabler::OnCreate() {
    // Hiding comes first, in a pass of its own, so that an object shared by several platforms
    // isn't switched off again after being shown.
    for (auto& info : platformEnableObjectsInfos)
        for (auto& object : info.enableObjects)
            if (object) object->SetActive(false);
    const auto running = engine::Application::Platform();
    for (auto& info : platformEnableObjectsInfos) {
        if (info.platform != running) continue;
        for (auto& object : info.enableObjects)
            if (object) object->SetActive(true);
        break;
    }
}

std::optional<std::string> PlatformIDCollection::IdForCurrentPlatform() const {
    const auto running = engine::Application::Platform();
    for (const auto& entry : platformSpecificIds)
        if (entry.platform == running) return entry.appId;
    return std::nullopt;
}

void PlatformIDCollection::SetPlatformId(engine::PlatformKind platform, const std::string& id) {
    for (auto& entry : platformSpecificIds) {
        if (entry.platform == platform) {
            entry.SetAppId(id);
            return;
        }
    }
    platformSpecificIds.emplace_back(platform, id);
}

}  // namespace Zelk::General
