/*
 * Switches the view between island and board and brings collected items onto the board in order.
 * Items come in through Deliver, which tries for a slot at once, or through Expect and a later
 * ArriveNext while they fly. What finds no slot stays in the saved waiting list, which
 * PlaceWaiting empties from the front as slots free up. Changes to that list go into a new vector
 * handed to SetValue, and inFlight shares its record pointers with the list.
 */
#include "game/hud/BoardPanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/merge/BoardNotice.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeItemSpawner.h"
#include "game/merge/MergeSlotManager.h"
#include "game/merge/TimedSpawnItemHandler.h"
#include "game/save/SaveManager.h"

void BoardPanel::DeclareManagedSaveValues() {
    Zelk::Save::SaveManager::Declare<BoardPanel>("BoardPanel")
        .PerObject("waitingItems", &BoardPanel::waitingItems, {WaitingItemsSaveKey, true});
}

void BoardPanel::OnCreate() {
    instance = this;
    // Subscribed before any start: the return from time away is told as the scene's first frame starts.
    if (auto* root = boardRoot.Get())
        for (auto* timed : root->GetComponentsInChildren<Merge::TimedSpawnItemHandler>(true))
            timed->grantedFromIdleEvent.AddListener(this, &BoardPanel::OnGrantedFromIdle);
}

void BoardPanel::OnGrantedFromIdle(int count) {
    if (auto* notice = islandNotice.Get(); notice && !isOpen) notice->ShowItemsFromTimeAway(count);
}

void BoardPanel::OnStart() {
    if (auto* root = boardRoot.Get()) {
        spawner = root->GetComponentInChildren<Merge::MergeItemSpawner>(true);
        itemManager = root->GetComponentInChildren<Merge::MergeItemManager>(true);
    }
    Show(false);
    // The spawner and item manager must be found by now, as both calls return or fail without
    // them. Records left over from the board go in first, so PlaceWaiting offers them a slot
    // before later items.
    TakeUnplacedRecords();
    PlaceWaiting();
    Refresh();
}

void BoardPanel::Open() {
    isOpen = true;
    // The badge then counts just the landed items still waiting for a slot.
    newItems = 0;
    Show(true);
    Refresh();
    openedEvent.Invoke();
}

void BoardPanel::Close() {
    isOpen = false;
    Show(false);
    Refresh();
    closedEvent.Invoke();
}

// Components are switched rather than the board's root object, so the board keeps running unseen.
// The MainCamera tag moves along with the view, so a lookup by that tag finds the camera in use.
void BoardPanel::Show(bool board) {
    if (auto* root = boardRoot.Get()) {
        for (auto* camera : root->GetComponentsInChildren<engine::Camera>(true)) {
            camera->SetEnabled(board);
            camera->GetGameObject().SetTag(board ? "MainCamera" : "Untagged");
        }
        for (auto* canvas : root->GetComponentsInChildren<engine::Canvas>(true))
            if (canvas->IsRootCanvas()) canvas->SetEnabled(board);
        for (auto* light : root->GetComponentsInChildren<engine::Light>(true)) light->SetEnabled(board);
    }
    if (auto* camera = islandCamera.Get()) {
        camera->SetEnabled(!board);
        camera->GetGameObject().SetTag(board ? "Untagged" : "MainCamera");
    }
    for (auto& ref : islandOnly)
        if (auto* object = ref.Get()) object->SetActive(!board);
    for (auto& ref : boardOnly)
        if (auto* object = ref.Get()) object->SetActive(board);
}

bool BoardPanel::BoardFull() const {
    return !Merge::MergeSlotManager::EmptySlotExists();
}

int BoardPanel::WaitingCount() const {
    return waitingItems && waitingItems->Value() ? static_cast<int>(waitingItems->Value()->size()) : 0;
}

// Success is read from the number of active items before and after the spawn, so the spawn has to
// register its item within the call. The board gets a fresh record, and the caller drops its own
// only on true.
bool BoardPanel::Place(const std::shared_ptr<Merge::MergeItemInfo>& info) {
    auto* board = spawner.Get();
    if (!board || !Merge::MergeSlotManager::EmptySlotExists()) return false;
    const auto before = Merge::MergeItemManager::ActiveMergeItems().size();
    board->SpawnNewMergeItemInFirstAvailableSlot(
        std::make_shared<Merge::MergeItemInfo>(info->Level(), info->Type(), 0));
    // A refused spawn (no data for the item) leaves it waiting rather than gone.
    return Merge::MergeItemManager::ActiveMergeItems().size() > before;
}

void BoardPanel::TakeUnplacedRecords() {
    auto* board = itemManager.Get();
    if (!board || !waitingItems) return;
    auto unplaced = board->TakeUnplacedRecords();
    if (unplaced.empty()) return;
    // They were on the board before anything now waiting was collected, so they go first.
    auto list = std::make_shared<std::vector<std::shared_ptr<Merge::MergeItemInfo>>>();
    for (const auto& record : unplaced)
        list->push_back(std::make_shared<Merge::MergeItemInfo>(record->Level(), record->Type(), 0));
    // The waiting records keep their pointers here, because InFlight recognises a flying record by
    // its pointer and not by its type and level.
    if (waitingItems->Value())
        list->insert(list->end(), waitingItems->Value()->begin(), waitingItems->Value()->end());
    waitingItems->SetValue(list);
}

void BoardPanel::Deliver(const std::shared_ptr<Merge::MergeItemInfo>& info) {
    if (!info || info->Type() == ResourceItemType::Undefined) return;
    // Items already waiting go first, so arrivals keep their order.
    PlaceWaiting();
    // If something still waits after PlaceWaiting, the new item queues behind it, even with a free
    // slot, since the front record may still be flying.
    if (WaitingCount() == 0 && Place(info)) {
        // Items that land while the board is open are already in view, so they don't raise the
        // badge.
        if (!isOpen) ++newItems;
        itemArrivedEvent.Invoke();
        Refresh();
        return;
    }
    if (waitingItems) {
        auto list = std::make_shared<std::vector<std::shared_ptr<Merge::MergeItemInfo>>>();
        if (waitingItems->Value()) *list = *waitingItems->Value();
        list->push_back(std::make_shared<Merge::MergeItemInfo>(info->Level(), info->Type(), 0));
        waitingItems->SetValue(list);
    }
    itemWaitingEvent.Invoke();
    Refresh();
}

void BoardPanel::Expect(const std::shared_ptr<Merge::MergeItemInfo>& info) {
    if (!info || info->Type() == ResourceItemType::Undefined) return;
    if (!waitingItems) {  // nothing is saved without the save manager: it lands at once
        Deliver(info);
        return;
    }
    // One and the same record goes into the waiting list and into inFlight. With two separate
    // copies InFlight would never match, and PlaceWaiting would put the item on the board before
    // its flight ends.
    auto record = std::make_shared<Merge::MergeItemInfo>(info->Level(), info->Type(), 0);
    auto list = std::make_shared<std::vector<std::shared_ptr<Merge::MergeItemInfo>>>();
    if (waitingItems->Value()) *list = *waitingItems->Value();
    list->push_back(record);
    waitingItems->SetValue(list);
    inFlight.push_back(std::move(record));
}

bool BoardPanel::InFlight(const std::shared_ptr<Merge::MergeItemInfo>& record) const {
    return std::ranges::find(inFlight, record) != inFlight.end();
}

void BoardPanel::ArriveNext() {
    if (inFlight.empty()) return;
    const auto arrived = inFlight.front();
    // The record has to leave inFlight before PlaceWaiting runs, or it would still count as flying
    // and block the queue.
    inFlight.erase(inFlight.begin());
    PlaceWaiting();
    // The save value exists here, as Expect adds to inFlight only when it does. Finding the record
    // still listed means that it got no place.
    const auto& waiting = waitingItems->Value();
    if (waiting && std::ranges::find(*waiting, arrived) != waiting->end()) itemWaitingEvent.Invoke();
    Refresh();
}

void BoardPanel::OnDestroy() {
    // What is still flying is on the saved waiting list already; the next start places it.
    inFlight.clear();
}

void BoardPanel::PlaceWaiting() {
    if (WaitingCount() == 0 || !Merge::MergeSlotManager::EmptySlotExists()) return;
    // With A landed, B flying and C landed, and two slots free, A is placed, B stops the loop and
    // C waits behind it. The list is saved and the arrival told once for the whole batch.
    auto list = std::make_shared<std::vector<std::shared_ptr<Merge::MergeItemInfo>>>(*waitingItems->Value());
    bool placed = false;
    // An item still in flight keeps its place in the queue, and what came after it waits behind it.
    while (!list->empty() && !InFlight(list->front()) && Place(list->front())) {
        list->erase(list->begin());
        if (!isOpen) ++newItems;
        placed = true;
    }
    if (placed) {
        waitingItems->SetValue(list);
        itemArrivedEvent.Invoke();
    }
}

void BoardPanel::OnUpdate() {
    // Asked at each update, so records the board gives up after the start join the list too.
    TakeUnplacedRecords();
    if (WaitingCount() > 0) PlaceWaiting();
    Refresh();
}

void BoardPanel::Refresh() {
    if (auto* label = labelText.Get()) {
        const char* text = BoardFull() ? "Board full" : "Board";
        if (label->text != text) label->SetText(text);
    }
    // Flying records are already in the waiting list, so the count takes them off until they
    // arrive: 2 new, 3 waiting and 1 of those flying shows 2 + 3 - 1 = 4.
    const int shown = BadgeCount();
    if (auto* count = countText.Get()) {
        std::string text = shown > 0 ? fmt::format("{}", shown) : "";
        if (count->text != text) count->SetText(text);
    }
    if (shown != toldCount) {
        // Stored before the hook runs, so a listener that leads back into Refresh doesn't get the
        // same count again.
        toldCount = shown;
        countChangedEvent.Invoke(shown);
    }
    if (auto* marker = badge.Get(); marker && marker->ActiveSelf() != (shown > 0))
        marker->SetActive(shown > 0);
}
