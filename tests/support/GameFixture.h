#pragma once

#include <memory>

#include "engine/core/StaticReset.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/services/Privacy.h"
#include "game/startup/GameBoot.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// A fresh engine with the game booted on it the way the program boots, on a headless screen: every
// engine and game type registered in a registry of its own and the load-time initializers run, for
// a player who has accepted the terms. Scenes are the test's own, built in code (ShippedSceneTest
// loads the shipped ones). Step() runs frames through the boot, as the program runs them; Frames()
// stays for a test of its own frame lengths (or of no time) that feeds its input frames by hand.
class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartGame();
    }
    void TearDown() override {
        boot.reset();
        EngineTest::TearDown();
        screen.reset();
        engine::TypeRegistry::Install(nullptr);
        registry.reset();
    }

    // How this test's game starts; each override starts from these.
    virtual GameBootOptions BootOptions() {
        GameBootOptions options;
        options.scenes = SceneSource::Code;
        options.firstScene = FirstScene::None();
        options.acceptTerms = !StartsAsFreshPlayer();
        return options;
    }
    // The store, clock and services the game is handed at each start; none keeps the in-memory ones.
    virtual GamePlatform Platform() { return {}; }
    // The headless screen: 540 x 960 pixels, no dpi, 1/60 s frames unless a test says otherwise.
    virtual engine::HeadlessBackendOptions ScreenOptions() { return {}; }

    // The player has accepted the terms, as after a tap on "Accept": a first scene then asks nothing.
    // Every game test starts so, unless it is about the first start and overrides StartsAsFreshPlayer.
    static void AcceptTerms() { Zelk::Privacy::GDPRManager::UpdateConsentState(true); }
    virtual bool StartsAsFreshPlayer() const { return false; }

    // Boots the game on the engine in place.
    void StartGame() {
        registry = std::make_unique<engine::TypeRegistry>();
        screen = std::make_unique<engine::HeadlessBackend>(ScreenOptions());
        screen->Init();
        boot = std::make_unique<GameBoot>(*engine, *screen, *registry, Platform(), BootOptions());
    }
    // The next run of the program: a fresh engine and fresh static state, then the boot again; only
    // what Platform() hands the new run carries over (a store, a clock moved on).
    void RestartGame() {
        boot.reset();
        engine.reset();
        engine::StaticResets::RunAll();
        engine = std::make_unique<engine::Engine>(Settings());
        StartGame();
    }

    // Runs frames as the program does: an input frame, then the engine by the screen's frame time.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) boot->Step();
    }

    std::unique_ptr<engine::TypeRegistry> registry;
    std::unique_ptr<engine::HeadlessBackend> screen;
    std::unique_ptr<GameBoot> boot;
};

}  // namespace testing_support
