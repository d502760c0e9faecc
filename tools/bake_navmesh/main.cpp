// Bakes the navigation meshes of a scene into the resources folder: every NavMeshSurface of the scene
// that names a file in bakedNavMesh is built and written there, so the scene loads it instead of
// building it. Run again whenever the scene's ground changes.
//     build/tools/bake-navmesh Island
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/Folders.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/startup/GameBoot.h"

int main(int argc, char** argv) {
    CLI::App cli("Bakes a scene's navigation meshes into the resources folder");
    std::string sceneName;
    cli.add_option("scene", sceneName, "The scene, by name or resources path")->required();
    CLI11_PARSE(cli, argc, argv);

    engine::EngineSettings settings;
    settings.resourcesPath = engine::ResourcesFolder();
    engine::Engine engine(settings);
    engine::HeadlessBackend screen;
    screen.Init();
    GamePlatform platform;
    // Nothing the scene's components save should reach the player's store.
    platform.store = std::make_unique<engine::MemoryPreferenceStore>();
    GameBootOptions options;
    options.scenes = SceneSource::Files;
    options.firstScene = FirstScene::Named(sceneName);
    // Only the scene's ground is wanted: the game's managers stay down, so nothing starts playing.
    options.runLoadTimeInitializers = false;
    GameBoot boot(engine, screen, engine::TypeRegistry::Instance(), std::move(platform), std::move(options));
    engine::Scene scene = engine::SceneManager::ActiveScene();
    if (scene.Name().empty()) {
        std::cerr << "bake-navmesh: the scene " << sceneName << " did not load\n";
        return EXIT_FAILURE;
    }
    int baked = 0;
    int failed = 0;
    for (engine::GameObject* root : scene.RootObjects())
        for (auto* surface : root->GetComponentsInChildren<engine::NavMeshSurface>(true)) {
            if (surface->bakedNavMesh.empty()) continue;
            const auto file = settings.resourcesPath / surface->bakedNavMesh;
            if (surface->BakeTo(file.string())) {
                std::cout << surface->Name() << ": " << engine::NavMesh::PolygonCount() << " polygons in "
                          << surface->LastBuildMilliseconds() << " ms -> " << file.string() << "\n";
                ++baked;
            } else {
                ++failed;
            }
        }
    if (baked + failed == 0)
        std::cout << "bake-navmesh: no surface of " << scene.Name() << " names a baked file\n";
    return failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
