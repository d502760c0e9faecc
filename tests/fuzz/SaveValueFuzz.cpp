// Feeds arbitrary stored text to the load of every kind of save value and to the reader of save state
// files. Whatever the text, nothing may crash, and what is then written must read back to the very
// same text.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/save/SaveJson.h"
#include "game/save/SaveValue.h"
#include "game/save/Serializer.h"
#include "game/save/states/SaveState.h"
#include "game/startup/GameBoot.h"
#include "tests/game/save/SaveTestRecords.h"

namespace {

constexpr const char* Key = "FuzzKey";

// The game booted as its tests boot it, with the readers under test on their own: the load-time
// initializers stay down, so no manager holds, loads or saves the values fuzzed here.
struct Program {
    engine::Engine engine;
    engine::HeadlessBackend screen;
    engine::TypeRegistry registry;
    std::unique_ptr<GameBoot> boot;
    std::vector<const engine::TypeInfo*> kinds;

    Program() {
        // Every rejected input logs an error; printing them would be most of the run's time.
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        if (auto logger = spdlog::get("merge-isle")) logger->set_level(spdlog::level::off);
        screen.Init();
        GameBootOptions options;
        options.scenes = SceneSource::Code;
        options.firstScene = FirstScene::None();
        options.runLoadTimeInitializers = false;
        options.registerMoreTypes = &save_test::RegisterSaveTestTypes;
        boot = std::make_unique<GameBoot>(engine, screen, registry, GamePlatform{}, std::move(options));
        kinds = registry.ConcreteTypesOf("SaveValue");
    }
};

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Program program;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto& store = engine::PreferenceStore::Current();
    for (const engine::TypeInfo* kind : program.kinds) {
        store.SetString(Key, text);
        auto loaded = Zelk::Save::SaveValue<>::CreateInstance(*kind, Key);
        Check(loaded != nullptr);
        // A value that was read, or its default after unreadable text, always writes.
        loaded->Save();
        const std::string written = loaded->GetSerializedValue();
        auto reread = Zelk::Save::SaveValue<>::CreateInstance(*kind, Key);
        reread->Save();
        Check(reread->GetSerializedValue() == written);
    }
    try {
        using Zelk::Serialization::BoxedValue;
        using Zelk::Serialization::Serializer;
        auto entries =
            Serializer::Deserialize<Zelk::Serialization::Dictionary<std::string, BoxedValue>>(text);
        const std::string written = Serializer::Serialize(entries);
        Check(Serializer::Serialize(Serializer::Deserialize<decltype(entries)>(written)) == written);
    } catch (const Zelk::Serialization::SerializationError&) {
    }
    // A save state file: read whole or refused, and what it writes reads back to the same text.
    try {
        using Zelk::Serialization::Serializer;
        auto state = Serializer::Deserialize<Zelk::Save::SaveState>(text);
        const std::string written = Serializer::Serialize(state);
        Check(Serializer::Serialize(Serializer::Deserialize<Zelk::Save::SaveState>(written)) == written);
    } catch (const Zelk::Serialization::SerializationError&) {
    }
    return 0;
}
