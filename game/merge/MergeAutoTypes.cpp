/*
 * Registers the auto-merge boost and the timed item spawner with the type registry, binding text
 * names to their members. The boost also exposes EnableAutoMerge as an operation that can be found
 * by name.
 */
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/idle/IIdleTimeListener.h"
#include "game/merge/AutoMerger.h"
#include "game/merge/MergeTypes.h"
#include "game/merge/MergeboardBehaviour.h"
#include "game/merge/TimedSpawnItemHandler.h"

// The registered names are plain strings apart from the C++ members, so renaming a member leaves
// its registered name as it was.
void RegisterMergeAutoTypes(engine::TypeRegistry& registry) {
    using namespace Merge;
    using Zelk::IdleTime::IIdleTimeListener;
    // The board registers before the idle module, and a class can only name a registered interface;
    // whichever module comes first registers it.
    if (!registry.Find<IIdleTimeListener>()) registry.Interface<IIdleTimeListener>("IIdleTimeListener");
    // The two timer references stay unregistered because AutoMerger fills them at run time:
    // frequencyTimer in OnInitialize, lifespanTimer there or in EnableAutoMerge.
    registry.Class<AutoMerger>("AutoMerger")
        .Base<MergeboardBehaviour>()
        .Field("autoMergeFrequency", &AutoMerger::autoMergeFrequency)
        .Field("defaultDurationInSeconds", &AutoMerger::defaultDurationInSeconds)
        .Field("activatedEvent", &AutoMerger::activatedEvent)
        .Field("deactivatedEvent", &AutoMerger::deactivatedEvent)
        .Field("lifespanTimerUpdatedEvent", &AutoMerger::lifespanTimerUpdatedEvent)
        .Operation("EnableAutoMerge", &AutoMerger::EnableAutoMerge);
    // Names IIdleTimeListener as implemented, so this entry has to come after the check above.
    registry.Class<TimedSpawnItemHandler>("TimedSpawnItemHandler")
        .Base<MergeboardBehaviour>()
        .Implements<IIdleTimeListener>()
        .Field("spawnOnIdleReturn", &TimedSpawnItemHandler::spawnOnIdleReturn)
        .Field("spawnTimer", &TimedSpawnItemHandler::spawnTimer)
        .Field("timerFractionUpdateEvent", &TimedSpawnItemHandler::timerFractionUpdateEvent)
        .Field("requestSpawnEvent", &TimedSpawnItemHandler::requestSpawnEvent)
        .Field("requestSpawnFromIdleEvent", &TimedSpawnItemHandler::requestSpawnFromIdleEvent)
        .Field("boardFullEvent", &TimedSpawnItemHandler::boardFullEvent)
        .Field("grantedFromIdleEvent", &TimedSpawnItemHandler::grantedFromIdleEvent);
}
