/*
 * Exercises loading assets by a path without extension, using fixture files on disk. The tests
 * cover sharing of loaded objects through the cache, references between data files, the split
 * between silent misses and logged errors, loaders registered for a new type, and loading a whole
 * folder. Pointer equality is the main evidence of caching, and call counters confirm that the
 * work ran once.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/data/Resources.h"
#include "engine/data/TextAsset.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace reflect_test {
namespace {

using engine::LogLevel;
using engine::Resources;

using ResourcesTest = ReflectTest;

TEST_F(ResourcesTest, DataObjectsLoadOnceByPathAndMayNameEachOther) {
    auto store = Resources::Load<StoreData>("Zelk/DataStore");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->coins, 100);
    EXPECT_EQ(store->title, "Store");
    EXPECT_EQ(store->ResourcePath(), "Zelk/DataStore");
    ASSERT_NE(store->next, nullptr);
    EXPECT_EQ(store->next->coins, 5);
    // The object reached through the reference and the one loaded by its own path must be the
    // same, so references go through the same cache as direct loads.
    EXPECT_EQ(store->next, Resources::Load<StoreData>("Zelk/Other"));
    EXPECT_EQ(store->loadedCalls, 1);

    EXPECT_EQ(Resources::Load<StoreData>("Zelk/DataStore"), store);
    // Asking through the base class finds the same cached object, so the requested type does not
    // lead to a second copy.
    EXPECT_EQ(Resources::Load<engine::DataObject>("Zelk/DataStore"), store);
    EXPECT_EQ(Resources::PathOf(store), "Zelk/DataStore");

    auto first = Resources::Load<StoreData>("Cycle/A");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    // Two files name each other, so following next twice returns to the start. Loading must end
    // despite the loop and call each object's loaded hook once.
    EXPECT_EQ(first->next->next, first);
    EXPECT_EQ(first->loadedCalls, 1);
    EXPECT_EQ(first->next->loadedCalls, 1);
    // Objects that hold each other are never freed by the cache reset; let these go.
    first->next->next = nullptr;
}

// Each row must yield null. A path with no file is an ordinary answer and logs nothing, while a
// file that exists but cannot be used, or a type without a loader, logs an error saying why.
TEST_F(ResourcesTest, MissingPathsGiveNullQuietlyAndBadFilesAreReported) {
    struct Case {
        const char* name;
        std::function<bool()> loads;
        const char* message;  // null: nothing may be logged
    };
    const Case cases[] = {
        {"missing data", [] { return Resources::Load<StoreData>("Zelk/Nothing") != nullptr; }, nullptr},
        {"missing template", [] { return Resources::Load<engine::Template>("Prefabs/Nothing") != nullptr; },
         nullptr},
        {"malformed", [] { return Resources::Load<StoreData>("Broken/Malformed") != nullptr; },
         "fixtures/Broken/Malformed.json: not valid JSON: parse error at line 2"},
        {"untyped", [] { return Resources::Load<StoreData>("Broken/Untyped") != nullptr; },
         R"(fixtures/Broken/Untyped.json: expected a data object with a "type" naming its class, )"
         R"(got {"coins":1})"},
        {"another class", [] { return Resources::Load<OtherData>("Zelk/DataStore") != nullptr; },
         R"(fixtures/Zelk/DataStore.json: type: expected a class deriving from OtherData, got "StoreData")"},
        {"no kind loader", [] { return Resources::Load<Spawn>("Zelk/DataStore") != nullptr; },
         "No loader is registered for Spawn assets"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Created anew for each row before the load runs, so the check for an empty log is not
        // upset by errors from earlier rows.
        engine::LogCapture capture;
        EXPECT_FALSE(test.loads());
        if (test.message)
            EXPECT_TRUE(capture.Contains(LogLevel::Error, test.message));
        else
            EXPECT_TRUE(capture.Entries().empty());
    }
}

// A plain struct that does not derive from DataObject, showing that a registered loader can supply
// such a type.
struct Blob {
    std::string bytes;
};

TEST_F(ResourcesTest, LoadersPluggedInByKindAreCachedUntilTheStaticReset) {
    int loads = 0;
    Resources::RegisterLoader<Blob>(
        {".blob"}, [&loads](const std::filesystem::path& file, const std::string&) {
            ++loads;
            // Loads another asset while the outer load is still running, so Load must cope with
            // being entered again from inside a loader.
            auto text = Resources::Load<engine::TextAsset>("Texts/Note");
            return std::make_shared<Blob>(Blob{file.filename().string() + ":" + (text ? text->Text() : "")});
        });
    auto blob = Resources::Load<Blob>("Texts/Data");
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->bytes, "Data.blob:A note.\n");
    EXPECT_EQ(Resources::Load<Blob>("Texts/Data"), blob);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Resources::PathOf(blob), "Texts/Data");
    EXPECT_TRUE(Resources::Exists("Texts/Data"));
    EXPECT_FALSE(Resources::Exists("Texts/Nothing"));

    // The reset drops the cached object but keeps the loader, so the next load runs it again and
    // loads reaches 2. Because blob still holds the old object, the new one cannot reuse its
    // address, which makes the comparison meaningful.
    engine::StaticResets::RunAll();
    EXPECT_NE(Resources::Load<Blob>("Texts/Data"), blob);
    EXPECT_EQ(loads, 2);
}

// The requested type filters the folder: StoreData matches two objects, while the base class
// matches three. Texts also holds Data.blob, yet asking for TextAsset returns just the note.
TEST_F(ResourcesTest, LoadAllTakesTheFoldersAssetsOfTheKindInPathOrder) {
    std::vector<std::string> paths;
    for (const auto& settings : Resources::LoadAll<StoreData>("Zelk"))
        paths.push_back(settings->ResourcePath());
    EXPECT_EQ(paths, (std::vector<std::string>{"Zelk/DataStore", "Zelk/Other"}));
    EXPECT_EQ(Resources::LoadAll<engine::DataObject>("Zelk").size(), 3u);
    auto texts = Resources::LoadAll<engine::TextAsset>("Texts");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Text(), "A note.\n");
}

}  // namespace
}  // namespace reflect_test
