/*
 * Builds the board that the merge tests play on, and records its bus actions as short strings.
 * Start takes a BoardOptions, puts slots, managers and recorder under one root and runs the first
 * frame; Build alone stops before that frame, so a test can still change things. Board reads the
 * items through the slots and Saved reads them through the save value, which lets a test compare
 * the two. A test that calls TearDown and SetUp for a second board must also clear the slots,
 * because Build appends to them.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Template.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/reflect/Json.h"
#include "game/merge/MergeHandler.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemManager.h"
#include "game/merge/MergeItemSpawner.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/MergeSlotManager.h"
#include "game/merge/MergeboardManager.h"
#include "tests/game/data/DataFixture.h"
#include "tests/support/GameFixture.h"

namespace merge_test {

// Hears every bus action and notes it with the state of the slots it concerns at that moment.
class BusRecorder : public Merge::MergeboardBehaviour {
public:
    std::vector<std::string> heard;
    // Keeps the spawn details themselves, for tests that ask more than the text in heard can tell.
    std::vector<Merge::MergeItemSpawnInfo> spawned;

    void OnMergeComplete(ItemInfo info) override { heard.push_back("complete " + Describe(*info)); }
    void OnMergeItemSpawned(const Merge::MergeItemSpawnInfo& info) override {
        spawned.push_back(info);
        const std::string item = Describe(*info.NewItem()->MergeItemInfo());
        heard.push_back("spawned " + item + (info.NewlyCreated() ? " new" : " restored") + " slot " +
                        State(info.Slot().Get()));
        // Added while the spawn is being announced, so it catches visuals played from here on. The
        // text is captured by copy and keeps the level and slot of the spawn even if the item
        // moves later.
        info.NewItem()->firstTimeSpawnVisualsEvent.AddListener(
            [this, item] { heard.push_back("visuals " + item); });
    }
    // A drag may come without a slot; it is then noted as -1, and OnDropDraggedItem does the same.
    void OnDragItem(Merge::MergeSlot* slot, Merge::MergeItem* item, PointerEvent) override {
        heard.push_back("drag " + std::to_string(slot ? slot->SlotId() : -1) + " " +
                        Describe(*item->MergeItemInfo()));
    }
    void OnDropDraggedItem(Merge::MergeSlot* slot, Merge::MergeItem* item, PointerEvent) override {
        heard.push_back("drop " + std::to_string(slot ? slot->SlotId() : -1) + " " +
                        Describe(*item->MergeItemInfo()));
    }
    void OnTapItem(Merge::MergeItem* item) override {
        heard.push_back("tap item " + Describe(*item->MergeItemInfo()));
    }
    void OnTapSlot(Merge::MergeSlot* slot) override {
        heard.push_back("tap slot " + std::to_string(slot->SlotId()));
    }

    // Writes type, stored level and slot id, so a level 1 Wood in slot 2 becomes "Wood 1@2". The
    // level counts from 0, unlike the one shown to players, and the slot is what the record says,
    // not where the item was found.
    static std::string Describe(const Merge::MergeItemInfo& info) {
        return std::string(ToString(info.Type())) + " " + std::to_string(info.Level()) + "@" +
               std::to_string(info.SlotId());
    }
    static std::string State(const Merge::MergeSlot* slot) {
        if (!slot) return "none";
        switch (slot->SlotState()) {
            case Merge::SlotState::Empty:
                return "Empty";
            case Merge::SlotState::Active:
                return "Active";
            case Merge::SlotState::Merging:
                return "Merging";
        }
        // The switch has no default, so a compiler can warn when a state is added. This line
        // covers a value outside the three.
        return "?";
    }
};

// A game with the small data store (Wood has 3 levels, PurpleBerry 2, Ruby none) and a board built in
// code: slots in a row, then the slot manager, item manager, merge handler, spawner and a recorder.
class MergeBoardTest : public testing_support::GameTest {
protected:
    engine::EngineSettings Settings() override {
        engine::EngineSettings settings;
        settings.resourcesPath = data_test::FixtureRoot("Small");
        return settings;
    }

    // Every member has a default, so tests name only what they need. Designated initialisers must
    // follow the order of declaration, so moving a member here breaks the calls that use them.
    struct BoardOptions {
        std::vector<int> slotIds = {};  // one slot per id
        bool autoAssignSlotIds = false;
        bool withSpawner = true;
        bool withSaveValue = true;
        std::vector<std::shared_ptr<Merge::MergeItemInfo>> defaultItems = {};
    };

    // Ids(3) gives 0, 1, 2; a count of 0 gives an empty list and so a board without slots.
    static std::vector<int> Ids(int count) {
        std::vector<int> ids;
        for (int i = 0; i < count; ++i) ids.push_back(i);
        return ids;
    }

    // Only puts the objects together; they start in the first frame run afterwards. A test can use
    // the gap, for example to switch a slot off before the slots are registered.
    void Build(const BoardOptions& options) {
        board = engine::GameObject::Create("Board");
        manager = board->AddComponent<Merge::MergeboardManager>();
        auto* slotsParent = engine::GameObject::Create("Slots", &board->GetTransform());
        for (std::size_t i = 0; i < options.slotIds.size(); ++i) {
            auto* object =
                engine::GameObject::Create("Slot " + std::to_string(i), &slotsParent->GetTransform());
            // Slots stand one unit apart, so slot 3 is at x = 3. The movement test works out its
            // distances from this.
            object->GetTransform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
            auto* slot = object->AddComponent<Merge::MergeSlot>();
            // Ids are taken as given and may repeat or come in any order. The slots list follows
            // the order of building, so slots[i] need not have id i.
            slot->slotId = options.slotIds[i];
            slots.push_back(slot);
        }
        slotManager = Add<Merge::MergeSlotManager>("Slot Manager");
        slotManager->slotsParent = slotsParent;
        slotManager->autoAssignSlotIds = options.autoAssignSlotIds;
        itemManager = Add<Merge::MergeItemManager>("Item Manager");
        itemManager->defaultItems = options.defaultItems;
        if (options.withSaveValue) {
            // Made afresh, as the save manager makes it when the scene loads: read from the store once.
            saveValue = std::make_shared<Merge::MergeItemManager::SaveValueMergeItemInfos>();
            // The stored text is picked up here, so a test that wants a saved board must call
            // Store before Build or Start.
            saveValue->Initialize(Merge::MergeItemManager::MergeItemInfosSaveKey);
            // Fixture and item manager share this one object, which is why Saved shows the
            // manager's list without a detour through the store.
            itemManager->saveValueMergeItemInfos = saveValue;
        }
        Add<Merge::MergeHandler>("Merge Handler");
        if (options.withSpawner) {
            spawner = Add<Merge::MergeItemSpawner>("Spawner");
            spawner->mergeItemOriginal = ItemTemplate();
        }
        recorder = Add<BusRecorder>("Recorder");
    }

    // Builds the board and runs the frame in which it starts.
    void Start(const BoardOptions& options) {
        Build(options);
        Frames(1);
    }

    static void Store(const std::string& text) {
        engine::PreferenceStore::Current().SetString(Merge::MergeItemManager::MergeItemInfosSaveKey, text);
    }

    // The level comes first, then the type, then the slot id, as in the constructor of the record.
    static std::shared_ptr<Merge::MergeItemInfo> Info(int level, ResourceItemType type, int slotId) {
        return std::make_shared<Merge::MergeItemInfo>(level, type, slotId);
    }

    // "Wood 0@1" for each item in the slots, "-" for an empty one, in slot order.
    std::vector<std::string> Board() const {
        // The position in the result is the slot the item sits in, while the number after the @
        // comes from its record, so a mismatch between the two shows up.
        std::vector<std::string> shown;
        for (auto* slot : slots) {
            auto* item = slot->OccupiedMergeItem();
            shown.push_back(item ? BusRecorder::Describe(*item->MergeItemInfo()) : "-");
        }
        return shown;
    }

    // Gives the records in the order of the saved list, not of the slots. The result is empty both
    // without a save value and when the value holds no list.
    std::vector<std::string> Saved() const {
        std::vector<std::string> saved;
        if (saveValue && saveValue->Value())
            for (const auto& info : *saveValue->Value()) saved.push_back(BusRecorder::Describe(*info));
        return saved;
    }

    // The item refers to its movement by id 3 within the template. The lerp strength of 20 is part
    // of the sum in the movement test, so changing it breaks that test.
    static std::shared_ptr<engine::Template> ItemTemplate() {
        return engine::Template::FromDocument(engine::Json::parse(R"({"root": {"id": 1, "name": "Merge Item",
            "components": [{"type": "MergeItem", "id": 2, "mergeItemMovement": 3},
                           {"type": "MergeItemMovement", "id": 3, "autoMoveLerpStrength": 20}]}})"),
                                              "merge item template");
    }

    template <class T>
    T* Add(const char* name) {
        // Parents the new object to the board, so it can be used only once Build has created the
        // board.
        return engine::GameObject::Create(name, &board->GetTransform())->AddComponent<T>();
    }

    // Valid while the current game runs and not owned here. The spawner stays null when the
    // options leave it out.
    engine::GameObject* board = nullptr;
    Merge::MergeboardManager* manager = nullptr;
    Merge::MergeSlotManager* slotManager = nullptr;
    Merge::MergeItemManager* itemManager = nullptr;
    Merge::MergeItemSpawner* spawner = nullptr;
    BusRecorder* recorder = nullptr;
    std::vector<Merge::MergeSlot*> slots;
    std::shared_ptr<Merge::MergeItemManager::SaveValueMergeItemInfos> saveValue;
};

}  // namespace merge_test
