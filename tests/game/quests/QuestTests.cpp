/*
 * Checks the quest panel, its link to the merge board and the player's quest contacts, against the
 * shipped island. A test lays out the board with SetBoard, builds a quest with Quest and shows it.
 * It then compares the panel's marks, the items left and the completion counts. Two kinds of panel
 * take part: the island's own, whose wiring takes items off the board, and a bare one that reports
 * a press and touches nothing. Timed checks step whole frames of 1/60 s, so the order and size of
 * the steps are part of each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/hud/BoardPanel.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeItemManager.h"
#include "game/quests/PlayerQuest.h"
#include "game/quests/QuestBoardLink.h"
#include "game/quests/QuestInfo.h"
#include "game/quests/QuestItemAvailableHandler.h"
#include "game/quests/QuestPreviewDisplay.h"
#include "game/quests/QuestRequirementMergeItem.h"
#include "game/quests/QuestTrigger.h"
#include "game/resource/ResourceItem.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

using Quests::QuestInfo;
using Quests::QuestPreviewDisplay;
using Quests::QuestRequirement;
using Req = std::pair<ResourceItemType, int>;

// The shipped island with its board emptied, so each test lays out the items it asks about.
class QuestTest : public testing_support::ShippedSceneTest<> {
protected:
    // The base SetUp has to run before the scene can start, and the three pointers can be looked
    // up only once the scene stands. The board is emptied last, because SetBoard delivers through
    // the board pointer.
    void SetUp() override {
        ShippedSceneTest::SetUp();
        StartScene("Island", 2);
        display = AllOf<QuestPreviewDisplay>().at(0);
        link = AllOf<Quests::QuestBoardLink>().at(0);
        board = AllOf<BoardPanel>().at(0);
        SetBoard({});
    }

    // Replaces whatever lies on the board with the given items, in the given order. An empty list
    // just clears it.
    void SetBoard(const std::vector<Req>& items) {
        auto active = Merge::MergeItemManager::ActiveMergeItems();
        // A handle in the list may no longer lead to a live item, hence the null check before
        // destroying.
        for (const auto& item : active)
            if (auto* live = item.Get()) live->DestroyItem();
        // A frame passes between clearing and delivering, so the old items are out of the way
        // before the new ones arrive.
        Step();
        // Mind the order of the values: a Req holds type then level, while MergeItemInfo takes
        // level first.
        for (const auto& [type, level] : items)
            board->Deliver(std::make_shared<Merge::MergeItemInfo>(level, type, 0));
        Step();
    }
    // Lists the live items as type and level pairs, in the order the manager gives them. Tests
    // compare the whole vector, so both order and duplicates count.
    static std::vector<Req> Board() {
        std::vector<Req> out;
        for (const auto& item : Merge::MergeItemManager::ActiveMergeItems())
            if (auto* live = item.Get())
                out.emplace_back(live->MergeItemInfo()->Type(), live->MergeItemInfo()->Level());
        return out;
    }
    // Requirements keep the order of the list, so the first mark on the panel answers for the
    // first pair given here.
    static std::shared_ptr<QuestInfo> Quest(const std::vector<Req>& requirements) {
        auto quest = std::make_shared<QuestInfo>();
        quest->name = "Test Quest";
        for (const auto& [type, level] : requirements) quest->requirements.emplace_back(type, level);
        return quest;
    }
    // Gives one mark per preview on the panel, not one per requirement. A quest with two
    // requirements still yields three marks, the last of them false.
    std::vector<bool> Marks() const {
        std::vector<bool> marks;
        marks.reserve(display->requirementPreviews.size());
        for (const auto& preview : display->requirementPreviews)
            marks.push_back(preview.Get()->RequirementMet());
        return marks;
    }
    // A quest panel of the framework's own, on its own objects: no island wiring takes items away.
    QuestPreviewDisplay* BarePanel(int& completes, int& incompletes) {
        auto* object = engine::GameObject::Create("Bare Panel");
        auto* bare = object->AddComponent<QuestPreviewDisplay>();
        bare->goButton = engine::GameObject::Create("Go")->AddComponent<engine::Button>();
        // Both counters are captured by reference, so the caller's variables must outlive any
        // press of this panel's button.
        bare->completeButtonAction.AddListener([&completes] { ++completes; });
        bare->incompleteButtonAction.AddListener([&incompletes] { ++incompletes; });
        return bare;
    }

    // Borrowed from the loaded scene and looked up anew in each SetUp; the scene owns them.
    QuestPreviewDisplay* display = nullptr;
    Quests::QuestBoardLink* link = nullptr;
    BoardPanel* board = nullptr;
};

// One row of the table below: what lies on the board, what the quest asks for, and what the panel
// should then say.
struct PresenceCase {
    const char* name;
    std::vector<Req> board;
    std::vector<Req> quest;
    std::vector<bool> marks;  // of the panel's three previews
    bool completes;
};

TEST_F(QuestTest, ARequirementIsPresentOnlyForItsExactTypeAndLevelAndGoCompletesOnlyWithAll) {
    using enum ResourceItemType;
    // In the first row Stone 1 does not serve an ask for Stone 0, so one mark stays false and the
    // press is incomplete. In the last row a single Wood 2 marks both Wood 2 asks, because
    // presence is tested for each requirement alone and items are not counted off.
    const std::vector<PresenceCase> cases = {
        {"a level too high",
         {{Wood, 2}, {Stone, 1}},
         {{Wood, 2}, {Stone, 0}, {Wood, 2}},
         {true, false, true},
         false},
        {"another type", {{Coal, 0}}, {{Stone, 0}, {Coal, 0}, {Coal, 0}}, {false, true, true}, false},
        {"one item for two equal asks",
         {{Wood, 2}, {Bone, 0}},
         {{Wood, 2}, {Wood, 2}, {Bone, 0}},
         {true, true, true},
         true},
    };
    for (const PresenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetBoard(c.board);
        int completes = 0, incompletes = 0;
        // The bare panel answers for the button and the island's panel for the marks, since only
        // the latter has previews.
        auto* bare = BarePanel(completes, incompletes);
        bare->ShowQuest(Quest(c.quest));
        display->ShowQuest(Quest(c.quest));
        EXPECT_EQ(Marks(), c.marks);
        bare->goButton.Get()->Press();
        // Exactly one of the two actions must fire for a press, so both counters are checked in
        // every row.
        EXPECT_EQ(completes, c.completes ? 1 : 0);
        EXPECT_EQ(incompletes, c.completes ? 0 : 1);
        EXPECT_EQ(Board(), c.board) << "the framework's panel leaves the items where they are";
        // The panel goes before the next row, as its listeners refer to counters that end with
        // this pass of the loop.
        engine::Destroy(&bare->GetGameObject());
        Step();
    }
}

TEST_F(QuestTest, TheMarksFollowTheBoardWhileAQuestIsShownOrHidden) {
    using enum ResourceItemType;
    SetBoard({{Wood, 0}, {Wood, 0}});
    display->ShowQuest(Quest({{Wood, 1}, {Wood, 0}}));
    // Two Wood 0 do not add up to a Wood 1, so the first mark is false. The third preview has no
    // requirement and reads false as well.
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false}));
    // A merge on the board spawns its result; the board's bus tells the panel through its handler.
    board->Deliver(std::make_shared<Merge::MergeItemInfo>(1, Wood, 0));
    // No frame is stepped after the delivery, so the marks must change within the Deliver call
    // itself.
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, false}));
    display->Hide();
    // Hiding the panel does not drop its quest: the link still takes one Wood 1 and one Wood 0 out
    // of the three items on the board.
    link->TakeShownQuestItems();
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false})) << "one Wood 0 is left";
    EXPECT_EQ(Board(), (std::vector<Req>{{Wood, 0}}));
    EXPECT_EQ(display->requirementPreviews[2].Get()->MergeItemInfo(), nullptr)
        << "a preview beyond the quest's requirements is left alone";
}

TEST_F(QuestTest, TheCompletionHookIsToldOnceOneAndAHalfSecondsAfterEachSuccessfulPress) {
    using enum ResourceItemType;
    SetBoard({{Stone, 0}});
    int completes = 0, incompletes = 0;
    auto* bare = BarePanel(completes, incompletes);
    auto quest = Quest({{Stone, 0}});
    int told = 0;
    quest->onCompletion.AddListener([&] { ++told; });
    bare->ShowQuest(quest);
    bare->goButton.Get()->Press();
    // Counted in frames from the first press, the two completions fall due at 90 and 120. The
    // checks stand at 84 (none told), 96 (one), 126 (both) and 246 (still two).
    Step(30);
    bare->goButton.Get()->Press();
    Step(54);  // 1.4 s after the first press
    EXPECT_EQ(told, 0);
    Step(12);
    EXPECT_EQ(told, 1);
    Step(30);
    EXPECT_EQ(told, 2) << "a second press before the first completion starts a second one";
    Step(120);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(completes, 2);
}

TEST_F(QuestTest, TheIslandsGoButtonTakesTheItemsFliesThemToTheSpotAndCompletesTheQuest) {
    using enum ResourceItemType;
    // The first three items are what the Campfire asks for; Stone 0 is a spare that must survive
    // the press.
    SetBoard({{Wood, 1}, {Wood, 0}, {RedBerry, 0}, {Stone, 0}});
    Quests::QuestTrigger* campfire = nullptr;
    for (auto* trigger : AllOf<Quests::QuestTrigger>())
        if (trigger->Info()->Name() == "Campfire") campfire = trigger;
    ASSERT_NE(campfire, nullptr);
    auto* player = AllOf<Player::PlayerQuest>().at(0);
    // The contact is reported by hand, so the test does not depend on walking the player to the
    // spot.
    player->OnPlayerTriggerEnter(campfire->GetGameObject().GetComponent<engine::Collider>());
    EXPECT_EQ(display->CurrentDisplaying(), campfire->Info());
    EXPECT_EQ(display->nameLabel.Get()->text, "Campfire");
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, true}));
    Step(30);
    display->goButton.Get()->Press();
    // Checked without a step in between: the items leave the board during the press, before any
    // flight has ended.
    EXPECT_EQ(Board(), (std::vector<Req>{{Stone, 0}}));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false}));
    // One item a requirement, the first at once and the next each 0.25 s (the panel's fill delay).
    EXPECT_EQ(AllOf<Resource::ResourceItem>().size(), 1u);
    // Frames since the press: 10 (0.17 s) still shows one item, 18 (0.3 s) two, and 33 (0.55 s)
    // all three.
    Step(10);
    EXPECT_EQ(AllOf<Resource::ResourceItem>().size(), 1u);
    Step(8);
    EXPECT_EQ(AllOf<Resource::ResourceItem>().size(), 2u);
    Step(15);
    EXPECT_EQ(AllOf<Resource::ResourceItem>().size(), 3u);
    for (auto* flying : AllOf<Resource::ResourceItem>())
        for (auto* shape : flying->GetComponentsInChildren<engine::Collider>(true))
            EXPECT_FALSE(shape->Enabled()) << "nothing may collect a fill item back onto the board";
    // This makes 100 frames, about 1.67 s since the press, which is past the 1.5 s completion
    // delay.
    Step(67);
    EXPECT_EQ(campfire->GetGameObject().GetComponent<Quests::QuestProgress>()->Completions(), 1);
    EXPECT_TRUE(AllOf<Resource::ResourceItem>().empty()) << "each flight ends in the spot";
    display->goButton.Get()->Press();
    // Waits longer than the completion delay again, so a wrongly accepted press would show up in
    // the count.
    Step(100);
    EXPECT_EQ(campfire->GetGameObject().GetComponent<Quests::QuestProgress>()->Completions(), 1)
        << "its items are gone, so a second press finds them missing";
    player->OnPlayerTriggerExit(campfire->GetGameObject().GetComponent<engine::Collider>());
    EXPECT_FALSE(display->IsShown());
}

TEST_F(QuestTest, ContactsOffTheQuestLayerOrWithoutAQuestAreIgnored) {
    auto* player = AllOf<Player::PlayerQuest>().at(0);
    int entered = 0;
    player->questTriggerEnterEvent.AddListener([&](const std::shared_ptr<QuestInfo>&) { ++entered; });
    auto* spot = AllOf<Quests::QuestTrigger>().at(0);
    auto* collider = spot->GetGameObject().GetComponent<engine::Collider>();
    const int layer = spot->GetGameObject().Layer();
    // Only the layer differs from a valid contact here, so a count would mean that the layer is
    // not looked at. It is put back before the next case.
    spot->GetGameObject().SetLayer(0);
    player->OnPlayerTriggerEnter(collider);
    spot->GetGameObject().SetLayer(layer);
    auto* bare = engine::GameObject::Create("Bare");
    // The reverse case: the right layer, but an object that carries no quest.
    bare->SetLayer(layer);
    player->OnPlayerTriggerEnter(bare->AddComponent<engine::SphereCollider>());
    player->OnPlayerTriggerEnter(nullptr);
    EXPECT_EQ(entered, 0);
    // The same collider on its own layer does count, which shows that the zero above came from the
    // filtering and not from a dead listener.
    player->OnPlayerTriggerEnter(collider);
    EXPECT_EQ(entered, 1);

    int completes = 0, incompletes = 0;
    // There is no expectation on this call; the test passes if refreshing a panel without a quest
    // returns normally.
    BarePanel(completes, incompletes)->UpdateItems();  // nothing shown yet: nothing to refresh
}

}  // namespace
