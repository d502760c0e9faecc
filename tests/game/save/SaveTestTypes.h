/*
 * Boots the game with the test records registered and a memory store in place of the real
 * preferences, then lets tests read the stored text directly.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/game/save/SaveTestRecords.h"
#include "tests/support/GameFixture.h"

namespace save_test {

// The game's types and these, with an in-memory store the test can look into.
class SaveTest : public testing_support::GameTest {
protected:
    GameBootOptions BootOptions() override {
        GameBootOptions options = GameTest::BootOptions();
        options.registerMoreTypes = &RegisterSaveTestTypes;
        return options;
    }
    GamePlatform Platform() override {
        GamePlatform platform;
        auto memory = std::make_unique<engine::MemoryPreferenceStore>();
        // Taken before the move, which leaves memory null. The platform owns the store, so this
        // pointer is good only as long as that store lives.
        store = memory.get();
        platform.store = std::move(memory);
        return platform;
    }

    std::string Stored(const std::string& key) const { return store->GetString(key); }

    engine::MemoryPreferenceStore* store = nullptr;
};

}  // namespace save_test
