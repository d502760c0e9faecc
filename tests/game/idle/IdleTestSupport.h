#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/startup/GameModule.h"
#include "game/startup/LoadTimeInitializers.h"
#include "tests/support/EngineFixture.h"

namespace idle_testing {

// A local date-time on the fake clock's calendar.
inline engine::LocalDateTime Local(int year, int month, int day, int hour = 0, int minute = 0,
                                   int second = 0) {
    return engine::LocalDateTime::FromLocal(year, month, day, hour, minute, second);
}

// The program started on a fake clock and a first scene built by code, with a restart that keeps the
// preference store as the disk would: the run quits the way the app does, and the next one starts on a
// fresh engine and fresh static state, however long after.
class IdleProgramTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clock = &engine::FakeClock::Install(Start().instant);
        StartProgram();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::TypeRegistry::Install(nullptr);
        registry.reset();
    }
    virtual engine::LocalDateTime Start() { return Local(2024, 6, 1, 12); }
    // Fills the first scene (run on every start).
    virtual void BuildScene() {}

    void StartProgram() {
        registry = std::make_unique<engine::TypeRegistry>();
        engine::TypeRegistry::Install(registry.get());
        RegisterEngineTypes(*registry);
        RegisterGameTypes(*registry);
        Zelk::RunLoadTimeInitializers();
        engine::SceneManager::RegisterScene("Scenes/Island", [this](const std::string&) {
            BuildScene();
            return true;
        });
        engine::SceneManager::LoadScene("Island");
        engine->FinishFrame();
    }

    void Restart(std::chrono::seconds away) {
        engine->PostQuit();
        engine->Step(0);
        std::map<std::string, std::string> kept;
        for (const char* key :
             {"EstablishedVariantIdsByTypeSaveKey", "IdleDateTimeSaveKey", "OfflineTimerManagerTimerInfos",
              "PlayerStatTimePlayedSaveKey", "DailyRewardSaveStates"})
            if (Store().HasKey(key)) kept[key] = Store().GetString(key);
        auto restartAt = clock->Instant() + away;
        engine.reset();
        engine::StaticResets::RunAll();
        engine::TypeRegistry::Install(nullptr);
        engine = std::make_unique<engine::Engine>(Settings());
        clock = &engine::FakeClock::Install(restartAt);
        for (const auto& [key, text] : kept) Store().SetString(key, text);
        StartProgram();
    }

    static engine::IPreferenceStore& Store() { return engine::PreferenceStore::Current(); }

    engine::FakeClock* clock = nullptr;
    std::unique_ptr<engine::TypeRegistry> registry;
};

}  // namespace idle_testing
