/*
 * Loads scene fixtures through the scene manager and compares the objects that result, and the
 * messages logged on the way, with fixed expectations. One fixture is sound and checks hierarchy,
 * fields, references and a placed template; another is full of mistakes and checks that the rest
 * of it still loads. The scene tests go through one helper that installs the scene source,
 * requests the scene and runs a frame, in that order. The cases that yield no scene call the file
 * loader directly and look at its result.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/SceneFiles.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace reflect_test {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::SceneManager;

class SceneFileTest : public ReflectTest {
protected:
    // Loads a scene of the build list the way the game does: at the end of a frame.
    engine::Scene Load(const std::string& path) {
        engine::InstallSceneSource();
        SceneManager::LoadScene(path);
        // LoadScene only makes the request. Without this frame the scene returned below would
        // still be the one that was active before.
        Frames(1);
        return SceneManager::ActiveScene();
    }
};

// Keeps the order of the input, so comparing the result with a list checks count and order as well
// as the names themselves.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (auto* object : objects) names.push_back(object->Name());
    return names;
}

// Gives direct children only, in the order the transform holds them; grandchildren are not
// visited.
std::vector<GameObject*> Children(GameObject& object) {
    std::vector<GameObject*> children;
    for (auto* child : object.GetTransform().Children()) children.push_back(&child->Owner());
    return children;
}

TEST_F(SceneFileTest, ASceneFileBuildsTheHierarchyWithComponentsFieldsAndReferences) {
    engine::Scene scene = Load("Scenes/Demo");
    EXPECT_EQ(SceneManager::BuildList(), (std::vector<std::string>{"Scenes/Demo", "Scenes/Broken"}));
    EXPECT_EQ(scene.Path(), "Scenes/Demo");
    auto roots = scene.RootObjects();
    // An ASSERT, because roots[0] to roots[2] are indexed below and a shorter list would be read
    // past its end.
    ASSERT_EQ(Names(roots), (std::vector<std::string>{"Player", "Ground", "Boss"}));

    GameObject& player = *roots[0];
    EXPECT_EQ(player.Tag(), "Player");
    EXPECT_EQ(player.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // The player is turned to face +x. The tolerance allows for rounding in the rotation, which an
    // exact comparison would not.
    EXPECT_NEAR(player.GetTransform().Forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(player.GetTransform().LocalScale(), glm::vec3(2));
    EXPECT_EQ(roots[1]->Layer(), 6);
    auto children = Children(player);
    ASSERT_EQ(Names(children), (std::vector<std::string>{"Weapon", "Hat"}));
    GameObject& weapon = *children[0];
    GameObject& hat = *children[1];
    EXPECT_FALSE(hat.ActiveSelf());

    auto* health = player.GetComponent<Health>();
    ASSERT_NE(health, nullptr);
    EXPECT_FLOAT_EQ(health->hitPoints, 25.0f);
    EXPECT_EQ(health->createdCalls, 1);
    // The hat is inactive, so its Health exists but its creation callback has not run, unlike the
    // one on the active player above.
    EXPECT_EQ(hat.GetComponent<Health>()->createdCalls, 0);
    EXPECT_EQ(weapon.GetComponent<Label>()->text, "sword");

    auto* everything = player.GetComponent<Everything>();
    ASSERT_NE(everything, nullptr);
    // Ids in the file have become pointers to the objects built from it. The friends list covers
    // the holder itself, its child and a separate root that comes after it, so a reference may
    // point forward to a later object.
    EXPECT_EQ(everything->partner.Get(), &weapon);
    EXPECT_EQ(everything->health.Get(), health);
    ASSERT_EQ(everything->friends.size(), 3u);
    EXPECT_EQ(everything->friends[0].Get(), &player);
    EXPECT_EQ(everything->friends[1].Get(), &weapon);
    EXPECT_EQ(everything->friends[2].Get(), roots[2]);
    ASSERT_NE(everything->settings, nullptr);
    EXPECT_EQ(everything->settings->coins, 100);

    // The weapon's label read "sword" a few lines up, so the new text shows that the hook's stored
    // calls reach the referenced component.
    everything->onPoke.Invoke();
    EXPECT_EQ(weapon.GetComponent<Label>()->text, "poked");
    EXPECT_FALSE(weapon.GetComponent<Label>()->Enabled());

    // A template placed in the scene: its own ids stay inside it, the scene's members override and add.
    GameObject& boss = *roots[2];
    EXPECT_EQ(boss.GetTransform().LocalPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(boss.GetComponent<Health>()->createdCalls, 1);
    EXPECT_FLOAT_EQ(boss.GetComponent<Health>()->hitPoints, 30.0f);
    // Calling at() throws if the boss has no child, which shows up as a test failure, where an
    // index would be undefined behaviour.
    EXPECT_EQ(boss.GetComponent<Everything>()->partner.Get(), Children(boss).at(0));
    EXPECT_EQ(boss.GetComponent<Label>()->text, "boss");
}

TEST_F(SceneFileTest, MissingAndMalformedSceneFilesAreReported) {
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"Scenes/Malformed", "fixtures/Scenes/Malformed.json: not valid JSON: parse error at line 2"},
        {"Scenes/Nowhere", "Scene 'Scenes/Nowhere' has no file fixtures/Scenes/Nowhere.json"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        // A new capture for each case, so a message logged by one cannot satisfy the check of the
        // next.
        engine::LogCapture capture;
        EXPECT_FALSE(engine::LoadSceneFile(test.path));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, test.message));
    }
}

TEST_F(SceneFileTest, BadDataIsReportedWithFilePathAndExpectationAndTheRestLoads) {
    // Opened before the load, since the messages of interest are logged while the scene is being
    // built.
    engine::LogCapture capture;
    engine::Scene scene = Load("Scenes/Broken");

    const std::string file = "fixtures/Scenes/Broken.json: ";
    const std::pair<LogLevel, const char*> expected[] = {
        {LogLevel::Error,
         R"(objects[0].layer: expected a layer: a number from 0 to 31 or a layer name, got "NoSuchLayer")"},
        {LogLevel::Error, "objects[0].position: expected a list of 3 numbers [x, y, z], got [1,2]"},
        {LogLevel::Warning, "objects[0].colour: an object has no member 'colour'; it is ignored"},
        {LogLevel::Error, R"(objects[0].components[0].ratio: expected a number, got "wide")"},
        {LogLevel::Error, R"(objects[0].components[0].fruit: expected one of Apple, Pear, Plum )"
                          R"((a Fruit by name or number), got "Banana")"},
        {LogLevel::Error,
         "objects[0].components[0].partner: expected the id of an object; id 3 is a Health on 'Faulty'"},
        {LogLevel::Error,
         "objects[0].components[0].health: expected the id of a Health; id 1 is the object 'Faulty'"},
        {LogLevel::Warning,
         "objects[0].components[0].colour: Everything has no field named 'colour'; it is ignored"},
        {LogLevel::Error,
         R"(objects[0].components[1].type: expected the name of a registered component class, )"
         R"(got "NoSuchComponent")"},
        {LogLevel::Error, R"(objects[0].components[2].type: expected a component class that data can create )"
                          R"((not an abstract one), got "Behaviour")"},
        {LogLevel::Error,
         "objects[0].components[4].id: id 3 is used twice; it stays with a Health on 'Faulty'"},
        {LogLevel::Error,
         R"(objects[2]: expected an object: {"name": ..., "components": [...], "children": [...]}, got 42)"},
    };
    for (const auto& [level, message] : expected)
        EXPECT_TRUE(capture.Contains(level, file + message)) << message;
    // Ten of the twelve entries above are errors and the two about 'colour' are warnings. The
    // exact count shows that no mistake sets off a further error of its own.
    EXPECT_EQ(capture.Messages(LogLevel::Error).size(), 10u);

    auto roots = scene.RootObjects();
    // The third entry, objects[2], is the number 42 and gives no object, so two roots remain.
    ASSERT_EQ(Names(roots), (std::vector<std::string>{"Faulty", "StillLoads"}));
    GameObject& faulty = *roots[0];
    // A list of the wrong length is refused whole: [1,2] does not set x and y, and the position
    // stays at its default.
    EXPECT_EQ(faulty.GetTransform().LocalPosition(), glm::vec3(0));
    auto* everything = faulty.GetComponent<Everything>();
    ASSERT_NE(everything, nullptr);
    // Valid fields that stand beside the faulty ones in the same component are still applied.
    EXPECT_EQ(everything->count, 7);
    EXPECT_EQ(everything->label, "kept");
    // An id of the wrong kind leaves the reference empty instead of pointing at something of
    // another type.
    EXPECT_FALSE(everything->partner);
    EXPECT_FALSE(everything->health);
    EXPECT_FLOAT_EQ(faulty.GetComponent<Health>()->hitPoints, 5.0f);
    EXPECT_EQ(faulty.GetComponents<engine::Component>().size(), 3u);
}

}  // namespace
}  // namespace reflect_test
