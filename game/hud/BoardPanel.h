#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/merge/MergeItemManager.h"

namespace engine {
class Camera;
class Text;
}  // namespace engine
namespace Merge {
class BoardNotice;
class MergeItemInfo;
class MergeItemSpawner;
}  // namespace Merge

// The merge board as a panel over the island. The board stays live while closed (its items are
// restored, kept and merged as ever); closing only stops its camera, canvases and lights, so the
// island's camera is the main one. Items collected on the island arrive here: they land in the first
// free slot, and while the board is full they wait, saved, for a slot to free up.
class BoardPanel : public engine::Behaviour {
public:
    static constexpr const char* WaitingItemsSaveKey = "BoardWaitingItemsSaveKey";

    engine::Ref<engine::GameObject> boardRoot;
    engine::Ref<engine::Camera> islandCamera;
    // Shown while the island is in view, and while the board is.
    std::vector<engine::Ref<engine::GameObject>> islandOnly;
    std::vector<engine::Ref<engine::GameObject>> boardOnly;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::GameObject> badge;  // shown while the count is above 0
    engine::Ref<engine::Text> labelText;
    // The island's own note: what the board tells on its return from time away shows here too while
    // the island is in view, where the board's note cannot be seen.
    engine::Ref<Merge::BoardNotice> islandNotice;
    engine::Hook<> openedEvent;
    engine::Hook<> closedEvent;
    engine::Hook<> itemArrivedEvent;
    // An item arrived while the board had no free slot, so it waits for one.
    engine::Hook<> itemWaitingEvent;
    // The badge's count each time it changes, for a display that animates it instead of countText.
    engine::Hook<int> countChangedEvent;
    // Filled by the save manager: items collected while the board was full.
    std::shared_ptr<Merge::MergeItemManager::SaveValueMergeItemInfos> waitingItems;

    void Open();
    void Close();
    void Toggle() { isOpen ? Close() : Open(); }
    // Takes one collected item for the board.
    void Deliver(const std::shared_ptr<Merge::MergeItemInfo>& info);
    // An item on its way (flying to the board button). It joins the saved waiting list the moment it
    // is collected, so a save at any point of its flight (the quit save included) holds it; the next
    // ArriveNext lets it take a slot.
    void Expect(const std::shared_ptr<Merge::MergeItemInfo>& info);
    void ArriveNext();
    int ExpectedCount() const { return static_cast<int>(inFlight.size()); }

    bool IsOpen() const { return isOpen; }
    bool BoardFull() const;
    int WaitingCount() const;
    // Items placed on the board since it was last opened, and those still waiting for a slot.
    int NewItemCount() const { return newItems; }
    int BadgeCount() const { return newItems + WaitingCount() - ExpectedCount(); }
    static BoardPanel* Instance() { return instance.Get(); }

    static void DeclareManagedSaveValues();
    static void Reset() { instance = nullptr; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Show(bool board);
    bool Place(const std::shared_ptr<Merge::MergeItemInfo>& info);
    void PlaceWaiting();
    // Saved board records that found no free slot at restore join the front of the waiting list.
    void TakeUnplacedRecords();
    void Refresh();
    void OnGrantedFromIdle(int count);

    bool isOpen = false;
    int newItems = 0;
    int toldCount = 0;  // what countChangedEvent last heard
    bool InFlight(const std::shared_ptr<Merge::MergeItemInfo>& record) const;
    // Records of the waiting list still flying to the board, oldest first.
    std::vector<std::shared_ptr<Merge::MergeItemInfo>> inFlight;
    engine::Ref<Merge::MergeItemSpawner> spawner;
    engine::Ref<Merge::MergeItemManager> itemManager;
    static inline engine::Ref<BoardPanel> instance;
};
