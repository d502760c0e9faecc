#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/ShippedSceneFixture.h"

namespace testing_support {

// A shipped-scene test whose next run starts on a store holding only the keys it names: what those
// saves kept, and a new game in everything else.
class KeptKeysTest : public ShippedSceneTest<> {
protected:
    GamePlatform Platform() override {
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        for (const auto& [key, text] : kept) store->SetString(key, text);
        GamePlatform platform;
        platform.store = std::move(store);
        return platform;
    }
    // Quits (the quit save runs), keeps these keys as saved and boots the next run.
    void RestartKeeping(std::initializer_list<const char*> keys) {
        boot->Quit();
        kept.clear();
        for (const char* key : keys)
            if (engine::PreferenceStore::Current().HasKey(key))
                kept[key] = engine::PreferenceStore::Current().GetString(key);
        RestartGame();
    }

    std::map<std::string, std::string> kept;
};

}  // namespace testing_support
