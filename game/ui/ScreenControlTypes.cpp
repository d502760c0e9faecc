#include "game/ui/ScreenControlTypes.h"

#include <typeindex>

#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BouncyButton.h"
#include "game/ui/InputFieldHandler.h"
#include "game/ui/ScreenSafeArea.h"
#include "game/ui/TargetIndicator.h"

namespace {

void RegisterSafeAreaTypes(engine::TypeRegistry& registry) {
    using engine::ScreenOrientation;
    using namespace Zelk::General;
    if (!registry.FindEnum(std::type_index(typeid(ScreenOrientation))))
        registry.Enum<ScreenOrientation>("ScreenOrientation",
                                         {{"Portrait", ScreenOrientation::Portrait},
                                          {"PortraitUpsideDown", ScreenOrientation::PortraitUpsideDown},
                                          {"LandscapeLeft", ScreenOrientation::LandscapeLeft},
                                          {"LandscapeRight", ScreenOrientation::LandscapeRight}});
    registry.Class<SafeAreaInfo>("SafeAreaInfo")
        .Field("screenOrientation", &SafeAreaInfo::screenOrientation)
        .Field("safeAnchorMin", &SafeAreaInfo::safeAnchorMin)
        .Field("safeAnchorMax", &SafeAreaInfo::safeAnchorMax);
    registry.Class<ScreenSafeArea>("ScreenSafeArea")
        .Base<engine::Behaviour>()
        .Field("editorUsesDefaultSafeSpace", &ScreenSafeArea::editorUsesDefaultSafeSpace)
        .Field("defaultSafeAreaInfos", &ScreenSafeArea::defaultSafeAreaInfos)
        .Operation("Refresh", &ScreenSafeArea::Refresh)
        .Operation("ApplyDefaultSafeArea", &ScreenSafeArea::ApplyDefaultSafeArea);
}

void RegisterIndicatorTypes(engine::TypeRegistry& registry) {
    using namespace Zelk::General::TargetIndicator;
    registry.Class<TargetIndicatorEvents>("TargetIndicatorEvents")
        .Field("targetEnterViewportEvent", &TargetIndicatorEvents::targetEnterViewportEvent)
        .Field("targetLeaveViewportEvent", &TargetIndicatorEvents::targetLeaveViewportEvent)
        .Field("displayEvent", &TargetIndicatorEvents::displayEvent)
        .Field("hideEvent", &TargetIndicatorEvents::hideEvent);
    registry.Class<TargetIndicator>("TargetIndicator")
        .Base<engine::Behaviour>()
        .Field("canvas", &TargetIndicator::canvas)
        .Field("indicatorViewport", &TargetIndicator::indicatorViewport)
        .Field("indicator", &TargetIndicator::indicator)
        .Field("worldTargetTransform", &TargetIndicator::worldTargetTransform)
        .Field("worldCamera", &TargetIndicator::worldCamera)
        .Field("from", &TargetIndicator::from)
        .Field("pointTowardTarget", &TargetIndicator::pointTowardTarget)
        .Field("rotationInterpolateStrength", &TargetIndicator::rotationInterpolateStrength)
        .Field("events", &TargetIndicator::events)
        .Operation("SetTarget", &TargetIndicator::SetTarget)
        .Operation("Display", &TargetIndicator::Display)
        .Operation("Hide", &TargetIndicator::Hide);
}

}  // namespace

void RegisterScreenControlTypes(engine::TypeRegistry& registry) {
    RegisterSafeAreaTypes(registry);
    RegisterIndicatorTypes(registry);
    registry.Class<BouncyButton>("BouncyButton")
        .Base<engine::Behaviour>()
        .Field("pressedScale", &BouncyButton::pressedScale)
        .Field("scaleTime", &BouncyButton::scaleTime);
    using Zelk::UI::InputFieldHandler;
    registry.Class<InputFieldHandler>("InputFieldHandler")
        .Base<engine::Behaviour>()
        .Field("inputField", &InputFieldHandler::inputField)
        .Field("clearOnEnable", &InputFieldHandler::clearOnEnable)
        .Field("applyRegexToInput", &InputFieldHandler::applyRegexToInput)
        .Field("regexString", &InputFieldHandler::regexString)
        .Field("toUpper", &InputFieldHandler::toUpper)
        .Field("saveValue", &InputFieldHandler::saveValue)
        .Field("saveKey", &InputFieldHandler::saveKey)
        .Operation("SetText", &InputFieldHandler::SetText)
        .Operation("OnInputComplete", &InputFieldHandler::OnInputComplete)
        .Operation("OnInputUpdated", &InputFieldHandler::OnInputUpdated)
        .Operation("Reset", &InputFieldHandler::Reset);
}
