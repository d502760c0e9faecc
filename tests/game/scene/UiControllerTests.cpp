/*
 * Checks that UiController builds a canvas from its template on first request, hands out the same
 * one afterwards, and builds it anew once it has been destroyed. It also checks that a failed
 * request throws UiCanvasError and leaves neither an entry nor an object behind. The base fixture
 * installs the type registry and loads a scene first. The derived one points the engine at a
 * temporary folder with faulty templates, so each canvas class there fails in its own way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/scene/LoadingScreen.h"
#include "game/scene/SceneHelper.h"
#include "game/scene/SceneLoader.h"
#include "game/scene/UiController.h"
#include "tests/game/scene/UiCanvasTestSupport.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using Zelk::SceneHelper;
using Zelk::SceneLoader;
using Zelk::UI::LoadingScreen;
using Zelk::UI::UiCanvas;
using Zelk::UI::UiCanvasError;
using Zelk::UI::UiController;

namespace {

// Three ways to fail: OptionsPanel has no template in the folder, StrayPanel's template carries no
// canvas class, and WrongPanel's carries a different one, LoadingScreen.
class OptionsPanel : public UiCanvas {};
class StrayPanel : public UiCanvas {};
class WrongPanel : public UiCanvas {};

class UiControllerTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        registry.Install();
        SceneManager::RegisterScene("Scenes/Island", [](const std::string&) { return true; });
        SceneManager::LoadScene("Island");
        Step();
    }
    ui_canvas_test::UiRegistry registry;
};

TEST_F(UiControllerTest, ACanvasIsMadeOnceFromItsTemplateAndKeptAcrossSceneLoads) {
    EXPECT_TRUE(UiController::IsInitialized()) << "the load-time initializer made the registry";
    LoadingScreen& first = UiController::GetUiCanvas<LoadingScreen>();
    LoadingScreen& again = UiController::GetUiCanvas<LoadingScreen>();
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(SceneHelper::GetComponentsInScene<LoadingScreen>(true).size(), 1u)
        << "one instance of the template";
    EXPECT_TRUE(first.GetGameObject().GetScene().IsPersistent());
    ASSERT_NE(first.Canvas(), nullptr);
    EXPECT_EQ(first.Canvas()->renderMode, CanvasRenderMode::ScreenSpaceOverlay);
    ASSERT_TRUE(first.screenObject);
    EXPECT_FALSE(first.screenObject->ActiveSelf()) << "the loading screen starts hidden";

    // The reference turns false if its object is destroyed, so it can be tested after the reload,
    // when a plain C++ reference could be dangling.
    Ref<LoadingScreen> kept(&first);
    SceneLoader::LoadScene("Island");
    Frames(2);
    ASSERT_TRUE(kept);
    EXPECT_EQ(&UiController::GetUiCanvas<LoadingScreen>(), kept.Get());

    // Destroyed behind the registry's back, it is made again rather than handed out empty.
    Destroy(&first.GetGameObject());
    // Destruction takes effect as the frame runs. The count of one further down then shows that
    // the old instance is gone and that just one replaced it.
    Frames(1);
    LoadingScreen& remade = UiController::GetUiCanvas<LoadingScreen>();
    EXPECT_TRUE(remade.IsAlive());
    EXPECT_EQ(SceneHelper::GetComponentsInScene<LoadingScreen>(true).size(), 1u);
}

// Templates of canvases that go wrong, in a resources folder of their own.
class BrokenCanvasTemplateTest : public UiControllerTest {
protected:
    EngineSettings Settings() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("mergeisle-ui-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "Zelk");
        std::ofstream(folder / "Zelk" / "StrayPanel.json")
            << R"({"root": {"name": "Stray", "components": [{"type": "RectTransform"}]}})";
        std::ofstream(folder / "Zelk" / "WrongPanel.json") << R"({"root": {"name": "Wrong",
                           "components": [{"type": "Canvas"}, {"type": "LoadingScreen"}]}})";
        EngineSettings settings;
        settings.resourcesPath = folder;
        return settings;
    }
    void TearDown() override {
        // The engine goes first, because its resources path points into the folder removed next.
        UiControllerTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(BrokenCanvasTemplateTest, MissingOrWrongTemplatesRaiseAndRegisterNothing) {
    // Turns the outcome into text so that it can be compared. Only UiCanvasError is caught; any
    // other exception escapes and fails the test.
    auto messageOf = [](auto get) {
        try {
            get();
        } catch (const UiCanvasError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    // If the first failure had left an entry behind, the second round would get an empty canvas
    // instead of the same error.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "first call" : "second call: nothing was registered");
        EXPECT_EQ(messageOf([] { UiController::GetUiCanvas<OptionsPanel>(); }),
                  "UI object not found: OptionsPanel. Create one through Zelk/UI/UICanvases menu");
        EXPECT_NE(messageOf([] { UiController::GetUiCanvas<StrayPanel>(); }).find("has no StrayPanel"),
                  std::string::npos);
        EXPECT_NE(messageOf([] { UiController::GetUiCanvas<WrongPanel>(); }).find("has no WrongPanel"),
                  std::string::npos);
        // Gives a refused instance the frame it needs to be destroyed before the search by name.
        Frames(1);
        EXPECT_EQ(GameObject::Find("Stray"), nullptr) << "a refused instance does not stay behind";
        EXPECT_EQ(GameObject::Find("Wrong"), nullptr);
    }
}

}  // namespace
