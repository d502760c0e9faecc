// Scene changes behind the full-screen cover: one registered manager, the cover faded in at once and
// the load 0.4 s later whatever the time scale, every scene opening by fading the cover away, and the
// island reloading behind it when the player's health runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeItemManager.h"
#include "game/merge/MergeItemSpawner.h"
#include "game/player/AttackController.h"
#include "game/player/PlayerController.h"
#include "game/scene/SceneHelper.h"
#include "game/startup/GameManager.h"
#include "game/ui/BaseTransition.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

constexpr int kFadeFrames = 18;  // 0.3 s at 1/60 s
constexpr int kLoadFrames = 24;  // 0.4 s

// A scene of so many managers, each with its fader and cover, as the shipped cover template is built.
bool BuildManagedScene(int managers) {
    for (int i = 0; i < managers; ++i) {
        auto* root = engine::GameObject::Create("Scene Cover " + std::to_string(i));
        auto* cover = engine::GameObject::Create("Cover", &root->GetTransform());
        auto* group = cover->AddComponent<engine::CanvasGroup>();
        group->SetAlpha(1.0f);
        auto* fader = root->AddComponent<CanvasGroupFader>();
        fader->targetGroup = group;
        root->AddComponent<GameManager>()->screenTransitioner = fader;
    }
    return true;
}

engine::CanvasGroup* CoverOf(const GameManager& manager) {
    return manager.screenTransitioner->targetGroup.Get();
}

class GameManagerTest : public testing_support::GameTest {
protected:
    GameBootOptions BootOptions() override {
        GameBootOptions options = GameTest::BootOptions();
        for (const char* path : {"Scenes/First", "Scenes/Second"})
            options.codeScenes.emplace_back(path, [](const std::string&) { return BuildManagedScene(1); });
        options.codeScenes.emplace_back("Scenes/Pair",
                                        [](const std::string&) { return BuildManagedScene(2); });
        options.codeScenes.emplace_back("Scenes/Bare", [](const std::string&) { return true; });
        return options;
    }

    void Open(const std::string& scene) {
        ASSERT_TRUE(boot->LoadScene(scene));
        Step(kFadeFrames + 2);
    }
    static std::string Active() { return engine::SceneManager::ActiveScene().Name(); }
    static GameManager* InScene() { return Zelk::SceneHelper::GetComponentInScene<GameManager>(false); }
};

TEST_F(GameManagerTest, OfTwoManagersInOneSceneTheSecondGoesAndBothCoversFadeAway) {
    ASSERT_TRUE(boot->LoadScene("Pair"));
    // Other managers add objects of their own to every scene; the two covers are the scene's own, the
    // first built first.
    std::vector<engine::GameObject*> roots;
    for (const char* name : {"Scene Cover 0", "Scene Cover 1"})
        for (auto* root : engine::SceneManager::ActiveScene().RootObjects())
            if (root->Name() == name) roots.push_back(root);
    ASSERT_EQ(roots.size(), 2u);
    auto* first = roots[0]->GetComponent<GameManager>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GameManager::Instance(), first);
    Step(kFadeFrames + 2);
    EXPECT_EQ(roots[1]->GetComponent<GameManager>(), nullptr) << "the second destroyed itself";
    auto* secondFader = roots[1]->GetComponent<CanvasGroupFader>();
    ASSERT_NE(secondFader, nullptr) << "its object stays";
    EXPECT_EQ(GameManager::Instance(), first);
    for (auto* cover : {CoverOf(*first), secondFader->targetGroup.Get()}) {
        EXPECT_FLOAT_EQ(cover->alpha, 0.0f) << "each opened its scene by fading its cover away";
        EXPECT_FALSE(cover->GetGameObject().ActiveSelf());
    }
}

TEST_F(GameManagerTest, InstanceFindsAManagerThatHasNotRunItsCreationAndRegistersIt) {
    ASSERT_TRUE(boot->LoadScene("Bare"));
    EXPECT_EQ(GameManager::Instance(), nullptr) << "a scene without one has none";
    auto* object = engine::GameObject::Create("Late Manager");
    object->SetActive(false);
    auto* manager = object->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(GameManager::Instance(), manager);
    object->SetActive(true);
    Step();
    EXPECT_EQ(object->GetComponent<GameManager>(), manager) << "it found itself registered and stayed";
    EXPECT_EQ(GameManager::Instance(), manager);
}

TEST_F(GameManagerTest, AChangeFadesTheCoverInAtOnceAndLoadsFourTenthsOfASecondLaterAtAnyTimeScale) {
    struct Case {
        const char* what;
        float timeScale;
        bool byIndex;
    };
    const Case cases[] = {{"by name", 1.0f, false}, {"by index, paused", 0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open("First");
        engine::Time::SetTimeScale(c.timeScale);
        auto* manager = GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        auto* cover = CoverOf(*manager);
        ASSERT_FALSE(cover->GetGameObject().ActiveSelf()) << "the scene opened by fading its cover away";
        if (c.byIndex)
            manager->LoadScene(engine::SceneManager::BuildIndexOf("Scenes/Second"));
        else
            manager->LoadScene("Second");
        EXPECT_TRUE(cover->GetGameObject().ActiveSelf()) << "the cover comes up at once";
        Step(kLoadFrames - 1);
        EXPECT_EQ(Active(), "First");
        EXPECT_FLOAT_EQ(cover->alpha, 1.0f) << "opaque before the load";
        Step(2);
        EXPECT_EQ(Active(), "Second");
        ASSERT_NE(InScene(), nullptr);
        EXPECT_EQ(GameManager::Instance(), InScene());
        Step(kFadeFrames + 2);
        EXPECT_FALSE(CoverOf(*InScene())->GetGameObject().ActiveSelf()) << "and the next one opens uncovered";
        engine::Time::SetTimeScale(1.0f);
    }
}

// A second request during the wait, and one for a scene the build list lacks, change nothing: the
// one load happens, and no cover rises over a load that never comes.
TEST_F(GameManagerTest, ARequestDuringAChangeOrForAnUnknownSceneIsIgnored) {
    Open("First");
    auto* manager = GameManager::Instance();
    auto* cover = CoverOf(*manager);
    manager->LoadScene("Nowhere");
    manager->LoadScene(99);
    EXPECT_FALSE(cover->GetGameObject().ActiveSelf());
    EXPECT_FALSE(manager->ChangingScene());
    Step(kLoadFrames + 1);
    EXPECT_EQ(Active(), "First");

    int loads = 0;
    auto token = engine::SceneManager::SceneLoadedAction().Add(
        [&loads](engine::Scene, engine::LoadSceneMode) { ++loads; });
    manager->LoadScene("Second");
    Step(10);
    manager->ReloadScene();
    Step(kLoadFrames + kFadeFrames);
    EXPECT_EQ(Active(), "Second");
    EXPECT_EQ(loads, 1);
    engine::SceneManager::SceneLoadedAction().Remove(token);
}

TEST_F(GameManagerTest, AReloadLoadsTheSceneThatIsActiveWhenTheWaitEnds) {
    Open("First");
    GameManager::Instance()->ReloadScene();
    engine::SceneManager::LoadScene("Second", engine::LoadSceneMode::Additive);
    Step();
    ASSERT_TRUE(engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName("Second")));
    Step(kLoadFrames + 1);
    EXPECT_EQ(Active(), "Second");
    EXPECT_EQ(engine::SceneManager::SceneCount(), 1) << "a single load of the scene active at the end";
}

// The registration goes with the registered manager: a scene without one has none registered, and
// the next scene's manager registers itself (rather than destroying itself as a second one) and opens
// its scene by fading the cover away.
TEST_F(GameManagerTest, AManagersRegistrationGoesWithItSoTheNextScenesManagerRegistersItself) {
    Open("First");
    GameManager::Instance()->LoadScene("Bare");
    Step(kLoadFrames + 1);
    ASSERT_EQ(Active(), "Bare");
    EXPECT_EQ(GameManager::Instance(), nullptr) << "nothing stays registered";

    ASSERT_TRUE(boot->LoadScene("First"));
    Step();
    auto* manager = InScene();
    ASSERT_NE(manager, nullptr) << "the new scene kept its manager";
    EXPECT_EQ(GameManager::Instance(), manager);
    auto* cover = CoverOf(*manager);
    EXPECT_TRUE(cover->GetGameObject().ActiveSelf());
    Step(kFadeFrames + 2);
    EXPECT_FALSE(cover->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(cover->alpha, 0.0f);
}

using Board = std::vector<std::tuple<int, ResourceItemType, int>>;  // slot, type, level

Board BoardNow() {
    Board board;
    for (const auto& ref : Merge::MergeItemManager::ActiveMergeItems())
        if (auto* item = ref.Get();
            item && item->MergeItemInfo() && !item->GetGameObject().IsPendingDestroy())
            board.emplace_back(item->MergeItemInfo()->SlotId(), item->MergeItemInfo()->Type(),
                               item->MergeItemInfo()->Level());
    std::sort(board.begin(), board.end());
    return board;
}

class IslandDeathTest : public testing_support::ShippedSceneTest<> {};

// The player's last health: it falls, its stick and strikes stop, and the island reloads behind the
// cover with the board as it was saved before the load.
TEST_F(IslandDeathTest, ThePlayerFallsAndTheIslandReloadsBehindTheCoverWithTheBoardKept) {
    StartScene("Island", kFadeFrames + 2);
    auto* spawner = Zelk::SceneHelper::GetComponentInScene<Merge::MergeItemSpawner>(false);
    ASSERT_NE(spawner, nullptr);
    spawner->SpawnNewMergeItemInFirstAvailableSlot(
        std::make_shared<Merge::MergeItemInfo>(2, ResourceItemType::Stone, -1));
    Step();
    const Board before = BoardNow();
    ASSERT_FALSE(before.empty());

    auto* player = AllOf<PlayerController>().front();
    auto* attack = player->GetComponent<AttackController>();
    player->IncrementHealth(-player->CurrentHealth());
    EXPECT_FALSE(player->Enabled()) << "the stick no longer moves it";
    EXPECT_TRUE(attack->IsTargetingPaused()) << "nor does it strike";
    Step(60);
    EXPECT_TRUE(player->playerAnimator->GetCurrentStateInfo(0).IsName("Dead"));
    EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), "Island");
    EXPECT_EQ(GameManager::Instance()->screenTransitioner->targetGroup->GetGameObject().ActiveSelf(), false)
        << "uncovered while it lies there";

    // 1.6 s after the fall the cover rises; 0.4 s later the island loads again.
    Step(36 + kLoadFrames + 4);
    auto* again = AllOf<PlayerController>().front();
    EXPECT_EQ(again->CurrentHealth(), again->MaxHealth());
    EXPECT_TRUE(again->Enabled());
    EXPECT_EQ(BoardNow(), before);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_TRUE(GameManager::Instance()->screenTransitioner->targetGroup->GetGameObject().ActiveSelf())
        << "the reloaded island opens under its cover";
}

}  // namespace
