#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/FakeClock.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/GameFixture.h"

namespace idle_testing {

// A local date-time on the fake clock's calendar.
inline engine::LocalDateTime Local(int year, int month, int day, int hour = 0, int minute = 0,
                                   int second = 0) {
    return engine::LocalDateTime::FromLocal(year, month, day, hour, minute, second);
}

// The program started on a fake clock and a first scene built by code, with a restart that keeps the
// preference store as the disk would: the run quits the way the app does, and the next one starts on a
// fresh engine and fresh static state, however long after. The player has never answered the terms.
class IdleProgramTest : public testing_support::GameTest {
protected:
    bool StartsAsFreshPlayer() const override { return true; }
    GameBootOptions BootOptions() override {
        GameBootOptions options = GameTest::BootOptions();
        options.codeScenes = {{"Scenes/Island", [this](const std::string&) {
                                   BuildScene();
                                   return true;
                               }}};
        options.firstScene = FirstScene::Named("Island");
        return options;
    }
    GamePlatform Platform() override {
        GamePlatform platform;
        auto fake = std::make_unique<engine::FakeClock>(nextStart ? *nextStart : Start().instant);
        clock = fake.get();
        platform.clock = std::move(fake);
        if (!kept.empty()) {
            auto store = std::make_unique<engine::MemoryPreferenceStore>();
            for (const auto& [key, text] : kept) store->SetString(key, text);
            platform.store = std::move(store);
        }
        return platform;
    }
    virtual engine::LocalDateTime Start() { return Local(2024, 6, 1, 12); }
    // Fills the first scene (run on every start).
    virtual void BuildScene() {}

    void Restart(std::chrono::seconds away) {
        boot->Quit();
        kept.clear();
        for (const char* key :
             {"EstablishedVariantIdsByTypeSaveKey", "IdleDateTimeSaveKey", "OfflineTimerManagerTimerInfos",
              "PlayerStatTimePlayedSaveKey", "DailyRewardSaveStates"})
            if (Store().HasKey(key)) kept[key] = Store().GetString(key);
        nextStart = clock->Instant() + away;
        RestartGame();
    }

    static engine::IPreferenceStore& Store() { return engine::PreferenceStore::Current(); }

    engine::FakeClock* clock = nullptr;

private:
    std::optional<engine::LocalDateTime::Instant> nextStart;
    std::map<std::string, std::string> kept;  // what the disk holds across a restart
};

}  // namespace idle_testing
