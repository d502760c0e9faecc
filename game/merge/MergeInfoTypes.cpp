/*
 * Describes two behaviours to the engine's type registry: each one's base, its fields and, for
 * ScreenDisplayItemInfo, the operations that can be reached by name. Each entry ties a string to a
 * member pointer, and the string is the name the registry knows the member by.
 */
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemPreviewSpinController.h"
#include "game/merge/MergeTypes.h"
#include "game/merge/ScreenDisplayItemInfo.h"

void RegisterMergeInfoTypes(engine::TypeRegistry& registry) {
    using namespace Merge;
    // Display and Hide are registered as operations beside the event fields, so both the calls and
    // the hooks are reachable by name.
    registry.Class<ScreenDisplayItemInfo>("ScreenDisplayItemInfo")
        .Base<engine::Behaviour>()
        .Field("displayMergeItem", &ScreenDisplayItemInfo::displayMergeItem)
        .Field("awakeEvent", &ScreenDisplayItemInfo::awakeEvent)
        .Field("displayEvent", &ScreenDisplayItemInfo::displayEvent)
        .Field("hideEvent", &ScreenDisplayItemInfo::hideEvent)
        .Field("setNameEvent", &ScreenDisplayItemInfo::setNameEvent)
        .Field("setLevelEvent", &ScreenDisplayItemInfo::setLevelEvent)
        .Field("setDescriptionEvent", &ScreenDisplayItemInfo::setDescriptionEvent)
        .Operation("Display", &ScreenDisplayItemInfo::Display)
        .Operation("Hide", &ScreenDisplayItemInfo::Hide);
    // Only fields are registered here. The compiler checks the member pointers but not the
    // strings, so renaming a member leaves its registered name unchanged until the string is
    // edited too.
    registry.Class<MergeItemPreviewSpinController>("MergeItemPreviewSpinController")
        .Base<engine::Behaviour>()
        .Field("idleSpinSpeed", &MergeItemPreviewSpinController::idleSpinSpeed)
        .Field("inchesForFullSpin", &MergeItemPreviewSpinController::inchesForFullSpin)
        .Field("accelerateStrength", &MergeItemPreviewSpinController::accelerateStrength)
        .Field("deccelerateStrength", &MergeItemPreviewSpinController::deccelerateStrength)
        .Field("maxAccelerationValue", &MergeItemPreviewSpinController::maxAccelerationValue)
        .Field("inputCamera", &MergeItemPreviewSpinController::inputCamera)
        .Field("inputLayerMask", &MergeItemPreviewSpinController::inputLayerMask);
}
