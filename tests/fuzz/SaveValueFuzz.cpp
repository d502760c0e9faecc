// Feeds arbitrary stored text to the load of every kind of save value and to the reader of save state
// files. Whatever the text, nothing may crash, and what is then written must read back to the very
// same text.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/save/SaveJson.h"
#include "game/save/SaveValue.h"
#include "game/save/Serializer.h"
#include "game/save/states/SaveState.h"
#include "game/startup/GameModule.h"
#include "tests/game/save/SaveTestRecords.h"

namespace {

constexpr const char* Key = "FuzzKey";

struct Program {
    engine::TypeRegistry registry;
    std::vector<const engine::TypeInfo*> kinds;

    Program() {
        // Every rejected input logs an error; printing them would be most of the run's time.
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        if (auto logger = spdlog::get("merge-isle")) logger->set_level(spdlog::level::off);
        engine::TypeRegistry::Install(&registry);
        RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        save_test::RegisterSaveTestTypes(registry);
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
