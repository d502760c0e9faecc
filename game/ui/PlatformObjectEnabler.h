#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace Zelk::General {

struct PlatformEnableObjectsInfo {
    engine::PlatformKind platform = engine::PlatformKind::Desktop;
    std::vector<engine::Ref<engine::GameObject>> enableObjects;

    engine::PlatformKind Platform() const { return platform; }
    const std::vector<engine::Ref<engine::GameObject>>& EnableObjects() const { return enableObjects; }
};

// Shows the objects meant for the running platform and hides those of the others.
class PlatformObjectEnabler : public engine::Behaviour {
public:
    std::vector<PlatformEnableObjectsInfo> platformEnableObjectsInfos;

protected:
    void OnCreate() override;
};

struct PlatformSpecificID {
    PlatformSpecificID() = default;
    PlatformSpecificID(engine::PlatformKind platform, std::string appId)
        : platform(platform), appId(std::move(appId)) {}
    engine::PlatformKind Platform() const { return platform; }
    const std::string& AppId() const { return appId; }
    void SetAppId(std::string value) { appId = std::move(value); }

    engine::PlatformKind platform = engine::PlatformKind::Desktop;
    std::string appId;
};

// Ids (of outside services) that differ per platform.
struct PlatformIDCollection {
    std::vector<PlatformSpecificID> platformSpecificIds;

    // The id of the first entry for the running platform; none when there is no such entry.
    std::optional<std::string> IdForCurrentPlatform() const;
    void SetPlatformId(engine::PlatformKind platform, const std::string& id);
};

}  // namespace Zelk::General
