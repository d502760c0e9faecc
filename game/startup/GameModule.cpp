/*
 * Fills the type registry with the game's classes by calling the modules' registration functions
 * in one fixed sequence. Rotator and PopEffect are registered by a file-local function here, while
 * the other groups come from functions declared in their own headers.
 */
#include "startup/GameModule.h"

#include "data/DataTypes.h"
#include "idle/IdleTypes.h"
#include "merge/MergeTypes.h"
#include "player/PlayerTypes.h"
#include "presentation/PopEffect.h"
#include "presentation/PresentationTypes.h"
#include "presentation/Rotator.h"
#include "reflect/ClassBuilder.h"
#include "reflect/TypeRegistry.h"
#include "resource/ResourceTypes.h"
#include "save/SaveModule.h"
#include "services/ServicesTypes.h"
#include "startup/UiController.h"
#include "ui/GeneralTypes.h"
#include "ui/IslandUiTypes.h"

namespace {

void RegisterPresentationTypes(engine::TypeRegistry& registry) {
    // The quoted names are independent of the C++ identifiers: a renamed member still works under
    // its old string, but a changed string no longer matches data written with the former name.
    registry.Class<Rotator>("Rotator")
        .Base<engine::Behaviour>()
        .Field("axis", &Rotator::axis)
        .Field("degreesPerSecond", &Rotator::degreesPerSecond)
        .Field("useUnscaledTime", &Rotator::useUnscaledTime);
    registry.Class<PopEffect>("PopEffect")
        .Base<engine::Behaviour>()
        .Field("duration", &PopEffect::duration)
        .Field("startScale", &PopEffect::startScale)
        .Field("endScale", &PopEffect::endScale)
        .Field("useUnscaledTime", &PopEffect::useUnscaledTime);
}

}  // namespace

void RegisterGameTypes(engine::TypeRegistry& registry) {
    // AssemblyHelper::GetConcreteDerivedTypes promises its results in registration order, so
    // moving a call here can reorder those lists.
    Zelk::Save::RegisterSaveTypes(registry);
    RegisterDataTypes(registry);
    RegisterMergeTypes(registry);
    Zelk::General::RegisterGeneralTypes(registry);
    RegisterPresentationTypes(registry);
    Zelk::UI::RegisterUiCanvasTypes(registry);
    Zelk::IdleTime::RegisterIdleTypes(registry);
    Zelk::Services::RegisterServicesTypes(registry);
    RegisterMotionTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterResourceTypes(registry);
    RegisterIslandUiTypes(registry);
}
