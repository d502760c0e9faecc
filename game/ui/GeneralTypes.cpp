#include "game/ui/GeneralTypes.h"

#include "engine/core/StaticReset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/ui/AppEventBroadcaster.h"
#include "game/ui/EventListenerConvertToStringEvent.h"
#include "game/ui/LimitComponentUpdateFrames.h"
#include "game/ui/MaterialPropertyAccess.h"
#include "game/ui/PlatformObjectEnabler.h"
#include "game/ui/SingleLayer.h"

namespace Zelk::General {

namespace {
// T is the value type the accessor writes and Access the concrete class. Access must offer
// DefaultValue, SetDefaultValue and a SetShaderValue taking T by value, or the instantiation won't
// compile.
template <class T, class Access>
void RegisterAccess(engine::TypeRegistry& registry, const char* name) {
    // The chain's type depends on Access, so the template keyword is needed for Base to parse as a
    // template call. The cast pins SetShaderValue to the signature taking T.
    registry.Class<Access>(name)
        .template Base<MaterialPropertyAccess>()
        .Field("DefaultValue", &Access::DefaultValue)
        .Operation("SetShaderValue", static_cast<void (Access::*)(T)>(&Access::SetShaderValue))
        .Operation("SetDefaultValue", &Access::SetDefaultValue);
}
}  // namespace

void RegisterGeneralTypes(engine::TypeRegistry& registry) {
    registry.Enum<engine::PlatformKind>("PlatformKind", {{"Desktop", engine::PlatformKind::Desktop},
                                                         {"Android", engine::PlatformKind::Android},
                                                         {"IPhone", engine::PlatformKind::IPhone}});
    registry.Class<AppEventBroadcaster>("AppEventBroadcaster").Base<engine::Behaviour>();
    registry.Class<AppEventBroadcaster::StartTrigger>("StartTrigger").Base<engine::Behaviour>();
    registry.Class<LimitComponentUpdateFrames>("LimitComponentUpdateFrames")
        .Base<engine::Behaviour>()
        .Field("limitComponent", &LimitComponentUpdateFrames::limitComponent)
        .Field("inactiveFramesBeforeUpdate", &LimitComponentUpdateFrames::inactiveFramesBeforeUpdate)
        .Field("useRandomStartSeed", &LimitComponentUpdateFrames::useRandomStartSeed);

    registry.Class<PlatformEnableObjectsInfo>("PlatformEnableObjectsInfo")
        .Field("platform", &PlatformEnableObjectsInfo::platform)
        .Field("enableObjects", &PlatformEnableObjectsInfo::enableObjects);
    registry.Class<PlatformObjectEnabler>("PlatformObjectEnabler")
        .Base<engine::Behaviour>()
        .Field("platformEnableObjectsInfos", &PlatformObjectEnabler::platformEnableObjectsInfos);
    registry.Class<PlatformSpecificID>("PlatformSpecificID")
        .Field("platform", &PlatformSpecificID::platform)
        .Field("appId", &PlatformSpecificID::appId);
    registry.Class<PlatformIDCollection>("PlatformIDCollection")
        .Field("platformSpecificIds", &PlatformIDCollection::platformSpecificIds);
    registry.Class<SingleLayer>("SingleLayer").Field("m_LayerIndex", &SingleLayer::m_LayerIndex);

    registry.Class<EventListenerConvertToStringEvent>("EventListenerConvertToStringEvent")
        .Base<engine::Behaviour>()
        .Field("receivedValueEvent", &EventListenerConvertToStringEvent::receivedValueEvent)
        .Operation("OnReceiveValue", static_cast<void (EventListenerConvertToStringEvent::*)(double)>(
                                         &EventListenerConvertToStringEvent::OnReceiveValue))
        .Operation("OnReceiveVector", static_cast<void (EventListenerConvertToStringEvent::*)(glm::vec3)>(
                                          &EventListenerConvertToStringEvent::OnReceiveValue));

    registry.Class<MaterialPropertyAccess>("MaterialPropertyAccess")
        .Base<engine::Behaviour>()
        .Abstract()
        .Field("rendererComponent", &MaterialPropertyAccess::rendererComponent)
        .Field("shaderPropertyName", &MaterialPropertyAccess::shaderPropertyName);
    RegisterAccess<engine::Color, MaterialPropertyAccessColor>(registry, "MaterialPropertyAccessColor");
    RegisterAccess<float, MaterialPropertyAccessFloat>(registry, "MaterialPropertyAccessFloat");
    RegisterAccess<glm::vec4, MaterialPropertyAccessVector4>(registry, "MaterialPropertyAccessVector4");

    // The app-event lists and the main-thread queue go back to their start-up state with the other
    // static managers.
    engine::StaticResets::Register("Zelk::General::AppEventBroadcaster", &AppEventBroadcaster::Reset);
}

}  // namespace Zelk::General
