#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "engine/data/Instantiate.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/merge/MergeDetectedInfo.h"
#include "game/merge/MergeItemDragHandler.h"
#include "game/merge/MergeItemDragOverSlotHighlight.h"
#include "game/merge/MergeItemDroppedHandler.h"
#include "game/merge/MergeItemMovement.h"
#include "game/merge/MergeItemTappedHandler.h"
#include "game/merge/TouchToSlotResolver.h"
#include "tests/game/merge/MergeBoardFixture.h"

namespace merge_test {
namespace {

using Merge::MergeDetectedInfo;
using Merge::MergeItem;
using Merge::MergeItemDragHandler;
using Merge::MergeSlot;
using Merge::SlotState;
using Merge::TouchToSlotResolver;
using State = MergeItemDragHandler::State;
using Strings = std::vector<std::string>;

constexpr float kPixelsPerUnit = 50.0f;  // the view's scale on the 1000 x 500 pixel screen
constexpr float kDpi = 100.0f;           // so 0.1 inch is 10 pixels
constexpr float kStep = 0.01f;           // seconds; a glide at rate 20 covers 20% of its way per step

// The board of MergeBoardTest with the drag, drop and tap features, seen by an orthographic view that
// looks down +Z at the row of slots. Slot i sits at pixel (500 + 50 i, 250); its area is a 40 pixel
// square around it.
class DragDropTest : public MergeBoardTest {
protected:
    void Build(const BoardOptions& options, float areaSize = 0.8f) {
        engine::Screen::SetSize(1000, 500);
        engine::Screen::SetDpi(kDpi);
        slots.clear();
        highlights.clear();
        MergeBoardTest::Build(options);
        auto* viewObject = engine::GameObject::Create("View");
        viewObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        view = viewObject->AddComponent<engine::Camera>();
        view->orthographic = true;
        view->orthographicSize = 5.0f;
        // Faces the view: its up is -Z.
        auto* plane = engine::GameObject::Create("Drag Plane");
        plane->GetTransform().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
        for (auto* slot : slots) {
            auto* area = engine::GameObject::Create("Area", &slot->GetTransform());
            area->GetTransform().SetLocalPosition(glm::vec3(0.0f));
            area->AddComponent<engine::MeshRenderer>()->mesh =
                engine::MeshFactory::CreateBox(glm::vec3(areaSize));
            slot->slotAreaObject = area;
            slot->itemRenderType = Merge::MergeItemRenderType::World;
            slot->noHighlightEvent.AddListener([this, slot] { Note("none", slot); });
            slot->highlightCanMergeEvent.AddListener([this, slot] { Note("can", slot); });
            slot->highlightCannotMergeEvent.AddListener([this, slot] { Note("cannot", slot); });
        }
        dragHandler = Add<MergeItemDragHandler>("Drag Handler");
        dragHandler->viewCamera = view;
        dragHandler->dragAcrossPlaneObject = plane;
        highlight = Add<Merge::MergeItemDragOverSlotHighlight>("Highlight");
        highlight->viewCamera = view;
        dropped = Add<Merge::MergeItemDroppedHandler>("Dropped Handler");
        dropped->viewCamera = view;
        tapped = Add<Merge::MergeItemTappedHandler>("Tapped Handler");
    }
    void Start(const BoardOptions& options) {
        Build(options);
        Frames(1);
    }

    void Note(const char* what, MergeSlot* slot) {
        highlights.push_back(what + (" " + std::to_string(slot->SlotId())));
    }

    static glm::vec2 OnSlot(int index, const glm::vec2& offset = glm::vec2(0.0f)) {
        return glm::vec2(500.0f + kPixelsPerUnit * static_cast<float>(index), 250.0f) + offset;
    }
    static engine::PointerEventData At(const glm::vec2& position) {
        engine::PointerEventData data;
        data.position = position;
        return data;
    }
    MergeItem* ItemIn(int index) const { return slots[static_cast<std::size_t>(index)]->OccupiedMergeItem(); }

    // Through the item's own receivers, as the event system delivers a drag.
    static void DragTo(MergeItem* item, const glm::vec2& position) {
        auto data = At(position);
        item->OnDrag(data);
    }
    static void DropAt(MergeItem* item, const glm::vec2& position) {
        auto data = At(position);
        item->OnEndDrag(data);
    }

    // Every slot that is not Empty holds a live item that takes it for its own.
    void ExpectSlotsHoldLiveItems() const {
        for (auto* slot : slots) {
            if (slot->SlotState() == SlotState::Empty) continue;
            MergeItem* item = slot->OccupiedMergeItem();
            ASSERT_NE(item, nullptr) << "slot " << slot->SlotId();
            EXPECT_EQ(item->Slot(), slot);
            EXPECT_EQ(item->SlotId(), slot->SlotId());
        }
    }

    engine::Camera* view = nullptr;
    MergeItemDragHandler* dragHandler = nullptr;
    Merge::MergeItemDragOverSlotHighlight* highlight = nullptr;
    Merge::MergeItemDroppedHandler* dropped = nullptr;
    Merge::MergeItemTappedHandler* tapped = nullptr;
    Strings highlights;
};

TEST_F(DragDropTest, ATouchCountsOnTheNearestSlotWithinTheLeewayOnly) {
    Build({.slotIds = Ids(3)});
    // Slot 1's area is a wide, tall box reaching over slot 0's column.
    auto* wide = slots[1]->slotAreaObject.Get();
    wide->GetComponent<engine::MeshRenderer>()->mesh = engine::MeshFactory::CreateBox({2.2f, 4.0f, 0.8f});
    Frames(1);
    struct Case {
        const char* name;
        glm::vec2 touch;
        float leeway;
        int slot;  // -1: none
    };
    const Case cases[] = {
        {"inside", OnSlot(0, {5, -5}), 0.2f, 0},
        {"on the edge", OnSlot(2, {20, 0}), 0.2f, 2},
        {"0.15 inch outside", OnSlot(0, {0, -35}), 0.2f, 0},
        {"0.25 inch outside", OnSlot(0, {0, -45}), 0.2f, -1},
        {"0.25 inch outside, leeway 0.3", OnSlot(0, {0, -45}), 0.3f, 0},
        // Nearest to slot 0's position but 0.3 inch from its area, and inside slot 1's.
        {"in a farther slot's area", OnSlot(0, {0, 50}), 0.2f, -1},
        {"far from every slot", {20, 20}, 0.2f, -1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TouchToSlotResolver::InchesOutsideSlotLeeway = test.leeway;
        MergeSlot* slot = slots[0];
        const bool found = TouchToSlotResolver::TryGetSlotFromTouch(*view, test.touch, slot);
        EXPECT_EQ(found, test.slot >= 0);
        EXPECT_EQ(slot, test.slot >= 0 ? slots[static_cast<std::size_t>(test.slot)] : nullptr);
    }
    engine::StaticResets::RunAll();
    EXPECT_EQ(TouchToSlotResolver::InchesOutsideSlotLeeway, 0.2f);
    MergeSlot* none = slots[0];
    EXPECT_FALSE(TouchToSlotResolver::TryGetSlotFromTouch(*view, OnSlot(0), none));  // no registry
    EXPECT_EQ(none, nullptr);
}

TEST_F(DragDropTest, ADropMergesSwapsMovesOrGlidesHome) {
    struct Glide {
        int slot;     // the slot the item glides to
        float share;  // of its way covered in one step: 0.2 at full speed, 0.1 at half
    };
    struct Case {
        const char* name;
        glm::vec2 drop;
        Strings board;
        std::vector<Glide> glides;
    };
    const Strings unchanged = {"Wood 1@0", "Wood 1@1", "PurpleBerry 0@2", "-"};
    const Case cases[] = {
        {"on a mergeable item", OnSlot(1), {"-", "Wood 2@1", "PurpleBerry 0@2", "-"}, {}},
        {"on an unmergeable item",
         OnSlot(2, {0, 15}),
         {"PurpleBerry 0@0", "Wood 1@1", "Wood 1@2", "-"},
         {{2, 0.2f}, {0, 0.2f}}},
        {"on an Empty slot",
         OnSlot(3, {10, 5}),
         {"-", "Wood 1@1", "PurpleBerry 0@2", "Wood 1@3"},
         {{3, 0.2f}}},
        {"on its own slot", OnSlot(0, {10, 0}), unchanged, {{0, 0.1f}}},
        {"far from every slot", {900, 450}, unchanged, {{0, 0.1f}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TearDown();
        SetUp();
        Start({.slotIds = Ids(4),
               .defaultItems = {Info(1, ResourceItemType::Wood, 0), Info(1, ResourceItemType::Wood, 1),
                                Info(0, ResourceItemType::PurpleBerry, 2)}});
        MergeItem* item = ItemIn(0);
        item->GetTransform().SetPosition(view->ScreenToWorldPoint({test.drop, 10.0f}));  // under the finger
        DragTo(item, test.drop);
        DropAt(item, test.drop);

        // Slot states and records change at once, before any glide.
        EXPECT_EQ(Board(), test.board);
        ExpectSlotsHoldLiveItems();
        if (test.glides.empty()) {
            EXPECT_EQ(recorder->heard.back(), "complete Wood 2@1");
            EXPECT_EQ(ItemIn(1)->GetTransform().Position(), slots[1]->ItemHolderTransform().Position());
        }
        std::vector<glm::vec3> from;
        for (const auto& glide : test.glides) from.push_back(ItemIn(glide.slot)->GetTransform().Position());
        Frames(1, kStep);
        for (std::size_t i = 0; i < test.glides.size(); ++i) {
            MergeItem* glider = ItemIn(test.glides[i].slot);
            const glm::vec3 target = glider->Slot()->ItemHolderTransform().Position();
            const glm::vec3 now = glider->GetTransform().Position();
            EXPECT_NEAR(glm::length(now - from[i]) / glm::length(target - from[i]), test.glides[i].share,
                        1e-3f)
                << "gliding to slot " << test.glides[i].slot;
        }
        Frames(100, 0.05);
        EXPECT_EQ(Board(), test.board);
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (MergeItem* resting = ItemIn(static_cast<int>(i))) {
                EXPECT_EQ(resting->GetTransform().Position(), slots[i]->ItemHolderTransform().Position());
            }
        }
    }
}

TEST_F(DragDropTest, TheSlotUnderTheFingerLightsOnlyForAMergeAndClearsWhenLeftOrDropped) {
    Start({.slotIds = Ids(4),
           .defaultItems = {Info(0, ResourceItemType::Wood, 0), Info(0, ResourceItemType::Wood, 1),
                            Info(0, ResourceItemType::PurpleBerry, 2)}});
    MergeItem* item = ItemIn(0);
    struct Step {
        glm::vec2 at;
        Strings shown;  // what the step adds
        int remembered;
    };
    const Step steps[] = {
        {OnSlot(0), {}, -1},                                       // its own slot shows nothing
        {OnSlot(1), {"can 1"}, 1},    {OnSlot(1, {8, 8}), {}, 1},  // still the same slot
        {OnSlot(2), {"none 1"}, 2},    // an unmergeable item shows nothing, but is remembered
        {OnSlot(3), {"none 2"}, 3},    // an Empty slot too
        {{900, 450}, {"none 3"}, -1},  // off every slot
        {OnSlot(1), {"can 1"}, 1},    {OnSlot(0), {"none 1"}, -1},  // back over its own slot
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "at " << step.at.x << ", " << step.at.y);
        highlights.clear();
        DragTo(item, step.at);
        EXPECT_EQ(highlights, step.shown);
        EXPECT_EQ(highlight->LastHighlightedSlot(),
                  step.remembered >= 0 ? slots[static_cast<std::size_t>(step.remembered)] : nullptr);
    }
    DragTo(item, OnSlot(1));
    highlights.clear();
    DropAt(item, OnSlot(1));
    EXPECT_EQ(highlights, (Strings{"none 1"}));
    EXPECT_EQ(highlight->LastHighlightedSlot(), nullptr);
}

TEST_F(DragDropTest, TheDraggedItemFollowsTheFingerAcrossThePlaneUntilItIsDropped) {
    Start({.slotIds = Ids(3),
           .defaultItems = {Info(0, ResourceItemType::Wood, 0), Info(0, ResourceItemType::PurpleBerry, 1)}});
    MergeItem* item = ItemIn(0);
    MergeItem* other = ItemIn(1);
    item->itemRenderType = Merge::MergeItemRenderType::UI;
    item->GetTransform().SetAsFirstSibling();
    EXPECT_FALSE(item->IsDragging());

    DragTo(item, OnSlot(0, {5, 0}));
    EXPECT_EQ(dragHandler->CurrentState(), State::DraggingItem);
    EXPECT_EQ(dragHandler->DraggingItem(), item);
    EXPECT_TRUE(item->IsDragging());
    // A UI item draws over the others while dragged.
    EXPECT_EQ(item->GetTransform().SiblingIndex(),
              static_cast<int>(item->GetTransform().Parent()->ChildCount()) - 1);
    DragTo(other, OnSlot(1, {5, 0}));  // a second drag waits for the first to be dropped
    EXPECT_EQ(dragHandler->DraggingItem(), item);

    engine::InputFeed::SetMouse(OnSlot(0, {0, 100}));  // two world units above slot 0, on the plane
    engine::InputFeed::NextFrame();
    Frames(200, 0.05);
    EXPECT_TRUE(item->MergeItemMovement()->InManualMoveMode());
    const glm::vec3 pointed{0.0f, 2.0f, 0.0f};
    EXPECT_LT(glm::length(item->GetTransform().Position() - pointed), 1e-3f);
    EXPECT_EQ(other->GetTransform().Position(), slots[1]->ItemHolderTransform().Position());
    EXPECT_TRUE(item->IsDragging());

    DropAt(item, OnSlot(0, {0, 100}));
    EXPECT_EQ(dragHandler->CurrentState(), State::WaitingForDrag);
    EXPECT_EQ(dragHandler->DraggingItem(), nullptr);
    EXPECT_FALSE(item->IsDragging());
    Frames(100, 0.05);
    EXPECT_EQ(item->GetTransform().Position(), slots[0]->ItemHolderTransform().Position());
    // The ignored second drag still counts as a drag of its item until that one is dropped too.
    EXPECT_TRUE(other->IsDragging());
    DropAt(other, OnSlot(1));
    EXPECT_FALSE(other->IsDragging());
}

TEST_F(DragDropTest, ADragThroughTheSlotMarksItsItemAsDraggedUntilTheDrop) {
    Start({.slotIds = Ids(2), .defaultItems = {Info(0, ResourceItemType::Wood, 0)}});
    MergeItem* item = ItemIn(0);
    auto data = At(OnSlot(1));
    slots[0]->OnDrag(data);
    EXPECT_EQ(dragHandler->CurrentState(), State::DraggingItem);
    EXPECT_TRUE(item->IsDragging());
    slots[0]->OnEndDrag(data);
    EXPECT_FALSE(item->IsDragging());
    EXPECT_EQ(Board(), (Strings{"-", "Wood 0@1"}));
}

TEST_F(DragDropTest, ATappedItemGoesToTheTapHook) {
    Start({.slotIds = Ids(2), .defaultItems = {Info(0, ResourceItemType::Wood, 1)}});
    std::vector<MergeItem*> heard;
    tapped->tappedItemEvent.AddListener([&](MergeItem* item) { heard.push_back(item); });
    auto data = At(OnSlot(1));
    ItemIn(1)->OnPointerDown(data);
    ItemIn(1)->OnPointerClick(data);
    EXPECT_EQ(heard, (std::vector<MergeItem*>{ItemIn(1)}));
}

// An auto-merge of the Wood 1 in slot 0 into the one in slot 2 is under way: the first glides over
// while slot 0 is Empty and slot 2 Merging.
class PendingMergeTest : public DragDropTest {
protected:
    void SetUp() override {
        DragDropTest::SetUp();
        Start({.slotIds = Ids(4),
               .defaultItems = {Info(1, ResourceItemType::Wood, 0), Info(1, ResourceItemType::Wood, 2),
                                Info(0, ResourceItemType::PurpleBerry, 3)}});
        first = ItemIn(0);
        second = ItemIn(2);
        berry = ItemIn(3);
        recorder->mergeDetectedAction.Invoke(MergeDetectedInfo(first, second, true));
        ASSERT_TRUE(first->IsInPendingMerge());
        ASSERT_TRUE(second->IsInPendingMerge());
        Frames(1, kStep);
    }

    // The merge completes as if nothing had touched it.
    void ExpectMergeCompletes(const Strings& board) {
        Frames(100, 0.05);
        EXPECT_EQ(Board(), board);
        ExpectSlotsHoldLiveItems();
        EXPECT_EQ(dragHandler->CurrentState(), State::WaitingForDrag);
    }

    MergeItem* first = nullptr;
    MergeItem* second = nullptr;
    MergeItem* berry = nullptr;
};

TEST_F(PendingMergeTest, ItsItemsDoNotFollowTheFingerAndTheirDropsMoveNothing) {
    // A new item, one the merged items could merge with, arrives during the glide. The first item's
    // old slot is still its own until it is gone, so the newcomer takes the next free one.
    spawner->SpawnNewMergeItemInFirstAvailableSlot(Info(1, ResourceItemType::Wood, 0));
    MergeItem* newcomer = ItemIn(1);
    ASSERT_NE(newcomer, nullptr);
    struct Case {
        const char* name;
        MergeItem* item;
        glm::vec2 drop;
        Strings shown;
    };
    const Case cases[] = {
        {"the gliding item, dropped on an Empty slot", first, OnSlot(0), {"none 1"}},
        {"the item merged into, dropped on a mergeable item", second, OnSlot(1), {"none 1"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const glm::vec3 newcomerAt = newcomer->GetTransform().Position();
        engine::InputFeed::SetMouse(OnSlot(1, {0, 100}));
        engine::InputFeed::NextFrame();
        highlights.clear();
        DragTo(test.item, OnSlot(1, {0, 100}));
        EXPECT_EQ(dragHandler->CurrentState(), State::DraggingButNoItem);
        EXPECT_EQ(dragHandler->DraggingItem(), nullptr);
        Frames(1, kStep);
        EXPECT_FALSE(test.item->MergeItemMovement()->InManualMoveMode());
        EXPECT_EQ(newcomer->GetTransform().Position(), newcomerAt);
        DragTo(test.item, OnSlot(1));  // no highlight may promise a merge
        DropAt(test.item, test.drop);
        EXPECT_EQ(highlights, test.shown);
        EXPECT_EQ(dragHandler->CurrentState(), State::WaitingForDrag);
        EXPECT_EQ(Board(), (Strings{"-", "Wood 1@1", "Wood 1@2", "PurpleBerry 0@3"}));
        EXPECT_EQ(slots[2]->SlotState(), SlotState::Merging);
        EXPECT_TRUE(first->MergeItemMovement()->InAutoMoveMode());
    }
    ExpectMergeCompletes({"-", "Wood 1@1", "Wood 2@2", "PurpleBerry 0@3"});
}

TEST_F(PendingMergeTest, ADropOntoItsItemsNeitherSwapsNorMerges) {
    // A Merging slot takes a dropped item like an Empty one; the result then goes elsewhere.
    DragTo(berry, OnSlot(2));
    DropAt(berry, OnSlot(2));
    EXPECT_EQ(Board(), (Strings{"-", "-", "PurpleBerry 0@2", "-"}));
    ExpectMergeCompletes({"Wood 2@0", "-", "PurpleBerry 0@2", "-"});

    // A slot that still shows a pending item as its occupant keeps it: the drop goes home.
    TearDown();
    SetUp();
    slots[2]->SetOccupiedItem(second);
    spawner->SpawnNewMergeItemInFirstAvailableSlot(Info(1, ResourceItemType::Wood, 0));
    MergeItem* mergeable = ItemIn(1);
    ASSERT_NE(mergeable, nullptr);
    DragTo(mergeable, OnSlot(2));
    DropAt(mergeable, OnSlot(2));
    EXPECT_EQ(Board(), (Strings{"-", "Wood 1@1", "Wood 1@2", "PurpleBerry 0@3"}));
    EXPECT_TRUE(mergeable->MergeItemMovement()->InAutoMoveMode());
    EXPECT_FALSE(mergeable->IsInPendingMerge());
}

TEST_F(PendingMergeTest, ADragWhoseItemIsDestroyedEndsSoTheNextOneCanStart) {
    // The item merged into is held without following; the merge's end destroys it with no drop.
    DragTo(second, OnSlot(1));
    EXPECT_EQ(dragHandler->CurrentState(), State::DraggingButNoItem);
    Frames(100, 0.05);
    EXPECT_EQ(dragHandler->CurrentState(), State::WaitingForDrag);

    // A followed item destroyed mid-drag: the next drag starts within the same frame.
    MergeItem* result = ItemIn(2);
    DragTo(berry, OnSlot(1));
    ASSERT_EQ(dragHandler->DraggingItem(), berry);
    berry->DestroyItem();
    DragTo(result, OnSlot(1));
    EXPECT_EQ(dragHandler->CurrentState(), State::DraggingItem);
    EXPECT_EQ(dragHandler->DraggingItem(), result);
    result->DestroyItem();
    Frames(1);
    EXPECT_EQ(dragHandler->CurrentState(), State::WaitingForDrag);
    EXPECT_EQ(dragHandler->DraggingItem(), nullptr);

    // The drop of an item already destroyed this frame takes no slot.
    EXPECT_EQ(Board(), (Strings{"-", "-", "-", "-"}));
    spawner->SpawnNewMergeItemInFirstAvailableSlot(false);
    MergeItem* doomed = ItemIn(0);
    doomed->DestroyItem();
    DropAt(doomed, OnSlot(1));
    EXPECT_EQ(slots[1]->SlotState(), SlotState::Empty);
    ExpectSlotsHoldLiveItems();
}

// The whole path: the event system turns a mouse press, moves and release over the slots' colliders
// into a drag of the slot's item, which follows the pointer and merges where it is let go.
TEST_F(DragDropTest, AMouseDragThroughTheEventSystemMergesTwoItems) {
    Build({.slotIds = Ids(3),
           .defaultItems = {Info(0, ResourceItemType::Wood, 0), Info(0, ResourceItemType::Wood, 2)}});
    for (auto* slot : slots)
        slot->slotAreaObject->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.8f);
    auto* events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    events->eventCamera = view;
    Frames(1);
    MergeItem* item = ItemIn(0);
    item->MergeItemMovement()->manualMoveLerpStrength = 20.0f;
    auto frame = [this] {
        engine::InputFeed::NextFrame();
        Frames(1, kStep);
    };
    engine::InputFeed::SetMouse(OnSlot(0));
    frame();
    engine::InputFeed::PressMouseButton(0);
    frame();
    const glm::vec2 path[] = {OnSlot(0, {30, 0}), OnSlot(1), OnSlot(2, {-10, 0}), OnSlot(2, {-5, 5})};
    for (const auto& at : path) {
        engine::InputFeed::SetMouse(at);
        frame();
    }
    EXPECT_EQ(dragHandler->CurrentState(), State::DraggingItem);
    EXPECT_TRUE(item->IsDragging());
    EXPECT_GT(item->GetTransform().Position().x, 0.1f);   // on its way after the pointer
    EXPECT_EQ(highlights, (Strings{"none 1", "can 2"}));  // slot 1 was passed over
    engine::InputFeed::ReleaseMouseButton(0);
    frame();
    EXPECT_EQ(Board(), (Strings{"-", "-", "Wood 1@2"}));
    EXPECT_EQ(highlights, (Strings{"none 1", "can 2", "none 2"}));
    EXPECT_EQ(dragHandler->CurrentState(), State::WaitingForDrag);
    EXPECT_EQ(Saved(), (Strings{"Wood 1@2"}));
}

TEST_F(DragDropTest, TheFeaturesAreTunedFromData) {
    auto source = engine::Template::FromDocument(engine::Json::parse(R"({"root": {"id": 1, "name": "Features",
        "components": [
          {"type": "MergeItemDragHandler", "id": 2, "dragAcrossPlaneObject": 10, "viewCamera": 12},
          {"type": "MergeItemDragOverSlotHighlight", "id": 3, "viewCamera": 12},
          {"type": "MergeItemDroppedHandler", "id": 4, "viewCamera": 12},
          {"type": "MergeItemTappedHandler", "id": 5,
           "tappedItemEvent": [{"target": 10, "operation": "SetActive", "argument": {"bool": false}}]}],
        "children": [{"id": 10, "name": "Plane", "position": [0, 3, 0]},
                     {"id": 11, "name": "View", "components": [{"type": "Camera", "id": 12}]}]}})"),
                                                 "features template");
    auto* root = engine::Instantiate(source);
    ASSERT_NE(root, nullptr);
    auto* camera = root->GetTransform().GetChild(1)->Owner().GetComponent<engine::Camera>();
    auto* drag = root->GetComponent<MergeItemDragHandler>();
    EXPECT_EQ(drag->viewCamera.Get(), camera);
    EXPECT_EQ(drag->DragAcrossPlane().Normal(), glm::vec3(0.0f, 1.0f, 0.0f));  // built on creation
    EXPECT_FLOAT_EQ(drag->DragAcrossPlane().Distance(), -3.0f);
    EXPECT_EQ(root->GetComponent<Merge::MergeItemDragOverSlotHighlight>()->viewCamera.Get(), camera);
    EXPECT_EQ(root->GetComponent<Merge::MergeItemDroppedHandler>()->viewCamera.Get(), camera);
    root->GetComponent<Merge::MergeItemTappedHandler>()->OnTapItem(nullptr);
    EXPECT_FALSE(root->GetTransform().GetChild(0)->Owner().ActiveSelf());
}

}  // namespace
}  // namespace merge_test
