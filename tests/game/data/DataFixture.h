#pragma once

#include <filesystem>
#include <memory>

#include "engine/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/DataTypes.h"
#include "game/merge/MergeTypes.h"
#include "game/save/SaveModule.h"
#include "game/scene/SceneTypes.h"
#include "tests/support/EngineFixture.h"

namespace data_test {

inline std::filesystem::path FixtureRoot(const char* name) {
    return std::filesystem::path(MERGEISLE_TESTS_DIR) / "game" / "data" / "fixtures" / name;
}

// A fresh engine whose resources folder is Root() (the shipped resources when empty), with a registry
// of the engine's, the data layer's and the merge records' types installed as the one in use. The save
// layer (where the merge records declare their values) and the scene loader (which the accessors'
// initializers listen to) are registered too, so their static resets are: a module registers its
// resets with its types.
class DataTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallTypes();
    }
    engine::EngineSettings Settings() override {
        engine::EngineSettings settings;
        settings.resourcesPath = Root();
        return settings;
    }
    virtual std::filesystem::path Root() { return {}; }
    virtual void RegisterExtraTypes(engine::TypeRegistry&) {}

    // Again after a static reset, which returns to the program's registry.
    void InstallTypes() {
        auto fresh = std::make_unique<engine::TypeRegistry>();
        RegisterEngineTypes(*fresh);
        Zelk::Save::RegisterSaveTypes(*fresh);
        RegisterDataTypes(*fresh);
        RegisterMergeTypes(*fresh);
        Zelk::RegisterSceneTypes(*fresh);
        RegisterExtraTypes(*fresh);
        engine::TypeRegistry::Install(fresh.get());
        registry = std::move(fresh);
    }

    std::unique_ptr<engine::TypeRegistry> registry;
};

}  // namespace data_test
