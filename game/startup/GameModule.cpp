/*
 * Ties the game's classes to the type registry. RegisterGameTypes is the one entry point: it runs
 * each module's registration in turn, and the helpers here cover two presentation behaviours and
 * the scene changer. Each class is given a text name, its base, and the fields and operations
 * reachable by name.
 */
#include "game/startup/GameModule.h"

#include "engine/core/StaticReset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/camera/CameraTypes.h"
#include "game/combat/CombatTypes.h"
#include "game/data/DataTypes.h"
#include "game/hud/IslandUiTypes.h"
#include "game/idle/IdleTypes.h"
#include "game/merge/MergeTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/presentation/PopEffect.h"
#include "game/presentation/PresentationTypes.h"
#include "game/presentation/Rotator.h"
#include "game/presentation/SceneEffectTypes.h"
#include "game/quests/QuestTypes.h"
#include "game/resource/ResourceTypes.h"
#include "game/save/SaveModule.h"
#include "game/scene/SceneTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/startup/GameManager.h"
#include "game/ui/BaseTransition.h"
#include "game/ui/GeneralTypes.h"
#include "game/ui/ScreenControlTypes.h"

namespace {

void RegisterPresentationTypes(engine::TypeRegistry& registry) {
    // The quoted names are what lookups by name match, apart from the C++ identifiers. A member
    // can be renamed freely as long as its string stays the same.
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

// Scene changes behind the full-screen cover. The operations take distinct names: hooks find them by
// name alone.
void RegisterSceneChangeTypes(engine::TypeRegistry& registry) {
    // The manager registration is a static member, which no scene owns, so its reset is recorded
    // beside the type.
    engine::StaticResets::Register("GameManager", &GameManager::Reset);
    // LoadScene is overloaded, so each cast picks the version to bind: "LoadScene" takes a scene
    // name and "LoadSceneByIndex" a build index.
    registry.Class<GameManager>("GameManager")
        .Base<engine::Behaviour>()
        .Field("screenTransitioner", &GameManager::screenTransitioner)
        .Operation("LoadScene",
                   static_cast<void (GameManager::*)(const std::string&)>(&GameManager::LoadScene))
        .Operation("LoadSceneByIndex", static_cast<void (GameManager::*)(int)>(&GameManager::LoadScene))
        .Operation("ReloadScene", &GameManager::ReloadScene);
}

}  // namespace

void RegisterGameTypes(engine::TypeRegistry& registry) {
    // The order of these calls is the registration order, which AssemblyHelper's type searches
    // keep in their results. Moving a line changes the order in which discovered classes are
    // listed.
    Zelk::Save::RegisterSaveTypes(registry);
    RegisterDataTypes(registry);
    RegisterMergeTypes(registry);
    Zelk::General::RegisterGeneralTypes(registry);
    RegisterScreenControlTypes(registry);
    RegisterPresentationTypes(registry);
    Zelk::RegisterSceneTypes(registry);
    Zelk::IdleTime::RegisterIdleTypes(registry);
    Zelk::Services::RegisterServicesTypes(registry);
    RegisterMotionTypes(registry);
    RegisterCameraTypes(registry);
    RegisterSceneEffectTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterResourceTypes(registry);
    RegisterCombatTypes(registry);
    RegisterQuestTypes(registry);
    RegisterIslandUiTypes(registry);
    RegisterSceneChangeTypes(registry);
}
