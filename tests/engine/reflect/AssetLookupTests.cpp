#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/TextAsset.h"
#include "engine/reflect/AssetLookup.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

// Reflection knows no resources folder: a field that names an asset by its path reaches it through the
// lookup its registry was given (the core types' registration gives the resources folder).

namespace reflect_test {
namespace {

using engine::Json;
using engine::LogLevel;

// A resources folder held in memory: one text asset and one data object, each at its path.
class MemoryAssets final : public engine::IAssetLookup {
public:
    std::shared_ptr<void> Load(const std::type_info& kind, const std::string& path,
                               FromDataObject fromDataObject) override {
        if (kind == typeid(engine::TextAsset) && path == "Notes/Hello") return note;
        if (fromDataObject && path == "Data/Store") return {store, fromDataObject(store.get())};
        return nullptr;
    }
    std::optional<std::string> PathOf(const void* identity) const override {
        if (identity == note.get()) return "Notes/Hello";
        if (identity == dynamic_cast<const void*>(store.get())) return "Data/Store";
        return std::nullopt;
    }

    std::shared_ptr<engine::TextAsset> note = std::make_shared<engine::TextAsset>("hello");
    std::shared_ptr<engine::DataObject> store = std::make_shared<StoreData>();
};

using AssetLookupTest = ReflectTest;

TEST_F(AssetLookupTest, AssetPathsAreFoundAndWrittenBackThroughTheRegistrysLookup) {
    MemoryAssets assets;
    registry.SetAssetLookup(&assets);
    Everything target;
    engine::JsonReader reader("fields.json");
    engine::ReadFields(*registry.Find<Everything>(), &target,
                       Json{{"note", "Notes/Hello"}, {"settings", "Data/Store"}}, reader);
    EXPECT_EQ(reader.ErrorCount(), 0);
    EXPECT_EQ(target.note, assets.note);
    EXPECT_EQ(static_cast<engine::DataObject*>(target.settings.get()), assets.store.get());

    engine::JsonWriter writer;
    Json out = Json::object();
    engine::WriteFields(*registry.Find<Everything>(), &target, writer, out);
    EXPECT_EQ(out["note"], "Notes/Hello");
    EXPECT_EQ(out["settings"], "Data/Store");
}

TEST_F(AssetLookupTest, ARegistryWithoutAResourcesFolderFindsNoAssetAndSaysSo) {
    registry.SetAssetLookup(nullptr);
    engine::LogCapture capture;
    Everything target;
    engine::JsonReader reader("fields.json");
    engine::ReadFields(*registry.Find<Everything>(), &target, Json{{"note", "Notes/Hello"}}, reader);
    EXPECT_FALSE(target.note);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "'Notes/Hello' names a TextAsset asset, but this type "
                                 "registry has no resources folder to find it in"));
}

}  // namespace
}  // namespace reflect_test
