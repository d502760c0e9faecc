/*
 * Checks which events a scene load raises and in what order, when a load made outside SceneLoader
 * is reported as an error, and which objects the component searches find. The fixture registers
 * two empty scenes and appends a word to one list for each event, so a test compares whole
 * sequences. Loads take effect as frames run, so a test steps a frame before it looks at the
 * outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/scene/SceneHelper.h"
#include "game/scene/SceneLoader.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using Zelk::SceneHelper;
using Zelk::SceneLoader;

namespace {

class Marker : public Behaviour {};
// Not a component type itself, so finding it proves that the search also works through an
// interface a component implements.
class IFlag {
public:
    virtual ~IFlag() = default;
};
class Flagged : public Behaviour, public IFlag {};

class SceneLoaderTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Registered with the folder in the name but loaded by the short name, "One" or "Two". The
        // builders create nothing, so the scenes add no components to the searches.
        for (const char* name : {"Scenes/One", "Scenes/Two"})
            SceneManager::RegisterScene(name, [](const std::string&) { return true; });
        SceneLoader::BeforeSceneLoadAction.Add([this] { events.push_back("before"); });
        SceneLoader::LoadedFirstValidSceneAction.Add([this] { events.push_back("first"); });
        SceneLoader::LoadedSceneAction.Add([this] { events.push_back("loaded"); });
        events.clear();
    }
    std::vector<std::string> events;
};

TEST_F(SceneLoaderTest, FirstSceneNeedsNoAnnouncementAndLaterScenesAreAnnounced) {
    SceneManager::LoadScene("One");  // the first scene comes from the engine itself
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "loaded"}));
    EXPECT_TRUE(SceneLoader::HasLoadedValidScene());
    events.clear();
    SceneLoader::LoadScene("Two");
    // "before" is raised inside the call, while "loaded" has to wait for the frame in which the
    // scene changes.
    EXPECT_EQ(events, (std::vector<std::string>{"before"}));
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"before", "loaded"}));
    EXPECT_FALSE(SceneLoader::PermissionToLoadSceneGiven);
}

TEST_F(SceneLoaderTest, AnEmptySceneNameChangesNothing) {
    Scene untitled = SceneManager::CreateScene("");
    // Raises the engine's scene change directly, so the handler meets a nameless scene without a
    // real load.
    SceneManager::ActiveSceneChangedAction().Invoke(Scene(), untitled);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(SceneLoader::HasLoadedValidScene());
}

TEST_F(SceneLoaderTest, UnauthorizedLoadsRaiseOnlyWhenEnabledAndSomebodyListens) {
    SceneManager::LoadScene("One");
    Frames(1);
    SceneLoader::EnableUnauthorizedSceneLoadErrors();
    events.clear();
    LogCapture log;
    SceneManager::LoadScene("Two");  // behind the loader's back
    Frames(1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Scene load detected that wasn't initialised through SceneLoader."));
    EXPECT_TRUE(events.empty()) << "the loaded event is not raised for that change";

    // Removes the fixture's own listener. The error setting is still on, so the silence that
    // follows comes from nobody listening, and the change now raises "loaded" as usual.
    SceneLoader::BeforeSceneLoadAction.Clear();
    log.Clear();
    SceneManager::LoadScene("One");
    Frames(1);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Scene load detected"));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
}

TEST_F(SceneLoaderTest, ComponentSearchesPreferTheActiveSceneAndIncludeInactiveObjects) {
    auto* kept = GameObject::Create("Kept");
    auto* keptMarker = kept->AddComponent<Marker>();
    KeepAcrossSceneLoads(kept);
    // Kept is active, yet a search with false misses it: the argument decides whether objects kept
    // across loads are looked at.
    EXPECT_EQ(SceneHelper::GetComponentInScene<Marker>(false), nullptr);
    EXPECT_EQ(SceneHelper::GetComponentInScene<Marker>(true), keptMarker);

    auto* root = GameObject::Create("Root");
    auto* hidden = GameObject::Create("Hidden", &root->GetTransform());
    auto* hiddenMarker = hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    auto* flagged = GameObject::Create("Flag")->AddComponent<Flagged>();
    // Kept was created first, so creation order does not decide: the active scene's marker wins
    // even though its object is inactive.
    EXPECT_EQ(SceneHelper::GetComponentInScene<Marker>(true), hiddenMarker);
    EXPECT_EQ(SceneHelper::GetComponentsInScene<Marker>(true),
              (std::vector<Marker*>{hiddenMarker, keptMarker}));
    EXPECT_EQ(SceneHelper::GetComponentInScene<IFlag>(false), static_cast<IFlag*>(flagged));
    EXPECT_EQ(SceneHelper::GetAllComponentsInPersistentScene().size(), 1u);
}

}  // namespace
