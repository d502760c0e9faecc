/*
 * Turns an action raised by one board feature into a handler call on every feature. Start collects
 * the features found among the children, subscribes to their actions, then initializes them. From
 * then on a raised action runs its lambda from Wire, which passes the payload to Broadcast, and
 * that walks the shared list in order. The list is filled only at start, so a feature added later
 * is neither heard nor told.
 */
#include "game/merge/MergeboardManager.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Merge {

void MergeboardManager::OnStart() {
    mergeboardBehaviours.clear();
    for (auto* behaviour : GetComponentsInChildren<MergeboardBehaviour>())
        mergeboardBehaviours.emplace_back(behaviour);
    // All features are wired before the first one is initialized. An action raised from inside an
    // Initialize therefore already reaches the whole list, including features whose own Initialize
    // has not run yet.
    for (const auto& behaviour : mergeboardBehaviours) Wire(*behaviour);
    // Each reference is resolved again here, because an earlier feature's Initialize may have
    // destroyed a later one.
    for (const auto& behaviour : mergeboardBehaviours)
        if (auto* live = behaviour.Get()) live->Initialize();
}

void MergeboardManager::Wire(MergeboardBehaviour& behaviour) {
    using ItemInfo = MergeboardBehaviour::ItemInfo;
    using PointerEvent = MergeboardBehaviour::PointerEvent;
    // The inner lambda captures the payload by reference. That holds because Broadcast calls it
    // before returning and keeps no copy; a deferred broadcast would have to capture by value.
    behaviour.tapSlotAction.Add(this, [this](MergeSlot* slot) {
        Broadcast("tap slot", [&](MergeboardBehaviour& each) { each.OnTapSlot(slot); });
    });
    behaviour.tapMergeItemAction.Add(this, [this](MergeItem* item) {
        Broadcast("tap item", [&](MergeboardBehaviour& each) { each.OnTapItem(item); });
    });
    behaviour.dragMergeItemAction.Add(this, [this](MergeSlot* slot, MergeItem* item, PointerEvent data) {
        Broadcast("drag item", [&](MergeboardBehaviour& each) { each.OnDragItem(slot, item, data); });
    });
    behaviour.dropDraggedMergeItemAction.Add(
        this, [this](MergeSlot* slot, MergeItem* item, PointerEvent data) {
            Broadcast("drop dragged item",
                      [&](MergeboardBehaviour& each) { each.OnDropDraggedItem(slot, item, data); });
        });
    // The shared pointer is taken by value, so the record outlives the whole walk even if a
    // handler drops the board's own reference to it.
    behaviour.mergeCompleteAction.Add(this, [this](ItemInfo info) {
        Broadcast("merge complete", [&](MergeboardBehaviour& each) { each.OnMergeComplete(info); });
    });
    behaviour.requestRestoreMergeItemAction.Add(this, [this](ItemInfo info) {
        Broadcast("request restore merge item",
                  [&](MergeboardBehaviour& each) { each.OnRequestRestoreMergeItem(info); });
    });
    behaviour.mergeItemSpawnedAction.Add(this, [this](const MergeItemSpawnInfo& info) {
        Broadcast("merge item spawned", [&](MergeboardBehaviour& each) { each.OnMergeItemSpawned(info); });
    });
    behaviour.mergeItemDestroyedAction.Add(this, [this](ItemInfo info) {
        Broadcast("merge item destroyed",
                  [&](MergeboardBehaviour& each) { each.OnMergeItemDestroyed(info); });
    });
    behaviour.mergeDetectedAction.Add(this, [this](const MergeDetectedInfo& info) {
        Broadcast("merge detected", [&](MergeboardBehaviour& each) { each.OnMergeDetected(info); });
    });
}

void MergeboardManager::Broadcast(const char* action,
                                  const std::function<void(MergeboardBehaviour&)>& handler) {
    // A handler may raise another action; indexing keeps this walk valid whatever that one does.
    for (std::size_t i = 0; i < mergeboardBehaviours.size(); ++i) {
        // Looked up on each step, since a handler earlier in the same walk may have destroyed this
        // feature. Its entry stays in the list and is skipped.
        auto* behaviour = mergeboardBehaviours[i].Get();
        if (!behaviour) continue;
        try {
            handler(*behaviour);
        } catch (const std::exception& error) {
            // The base class has virtual methods, so typeid on the object gives the concrete
            // feature's type for the log, not the base.
            engine::Log::Error("{} on {} failed on the {} action: {}",
                               engine::SimpleTypeName(typeid(*behaviour)), behaviour->GetGameObject().Name(),
                               action, error.what());
        }
    }
}

}  // namespace Merge
