// The shipped island started on designer data with one fault in it: the fault is reported, and every
// warning or error of the start names the file it comes from and, where the fault sits inside the
// file, the JSON path to it. A designer reading the log finds the line to fix without a debugger.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/scene/LoadingScreenController.h"
#include "game/services/Dialog.h"
#include "tests/support/PatchedResources.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

using testing_support::PatchedResources;

struct DataFault {
    const char* name;
    const char* file;                                                     // relative to the resources folder
    std::function<std::optional<std::string>(const std::string&)> patch;  // shipped text to faulty text
    const char* named;                    // what every message must carry: the file's name
    const char* path;                     // and, for a fault inside the file, the JSON path one message gives
    std::function<void()> use = nullptr;  // what reads a file the island's start leaves unread
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct instead of the fault's name.
std::ostream& operator<<(std::ostream& out, const DataFault& fault) {
    return out << fault.name;
}

// The shipped text with its first `from` swapped for `to`; a shipped text that lost `from` fails loudly.
std::function<std::optional<std::string>(const std::string&)> Swap(const std::string& from,
                                                                   const std::string& to) {
    // The strings are captured by value because the table is built at program start and the patch
    // runs much later, when a fixture is constructed. Captured references would dangle by then.
    return [from, to](const std::string& shipped) -> std::optional<std::string> {
        std::string text = shipped;
        // Only the first match is replaced, which is why the table's expected paths point at index
        // 0. A search text that also occurs earlier in the file would move the fault away from its
        // expected path.
        const auto at = text.find(from);
        // The marker starts with a character no JSON document can start with, so it cannot pass
        // for data, and it carries the search text that no longer matches.
        if (at == std::string::npos) return "<the shipped text lost: " + from + ">";
        return text.replace(at, from.size(), to);
    };
}
// Half of a JSON object has no closing brace, so the file fails as a whole instead of at one
// member. That is why the rows using this patch expect no JSON path.
std::optional<std::string> CutInHalf(const std::string& text) {
    return text.substr(0, text.size() / 2);
}
// Returns no text at all, as distinct from an empty text. Its row expects only "Wood" in the
// message, without the extension.
std::optional<std::string> Gone(const std::string&) {
    return std::nullopt;
}
void ShowLoadingScreen() {
    Zelk::UI::LoadingScreenController::Display(true, "Loading");
}
void ShowDialog() {
    Zelk::NativeDialog::Dialog::OpenDialog("Title", "Message", "OK");
}

// Each row breaks one thing and leaves the rest of the file readable, except where the whole file
// is cut or gone. ItemNameNotText shows how: `"Name": "` becomes `"Name": 7, "x": "`, so the old
// name turns into the value of "x", the JSON still parses and only data[0].Name has the wrong
// type. Row names become test names, so they must be unique and hold only letters, digits or
// underscores.
const DataFault kFaults[] = {
    {"ItemDataCut", "Data/Items/Wood.json", CutInHalf, "Wood.json", nullptr},
    {"ItemDataGone", "Data/Items/Wood.json", Gone, "Wood", nullptr},
    {"ItemRowsEmpty", "Data/Items/Wood.json",
     [](const std::string&) {
         // The type and item type stay right, so the empty list is the only fault. There is no row
         // to point at, hence no path in this case.
         return std::string(R"({"type": "DataAssetResourceItems", "itemType": "Wood", "data": []})");
     },
     "Wood.json", nullptr},
    {"ItemNameNotText", "Data/Items/Wood.json", Swap(R"("Name": ")", R"("Name": 7, "x": ")"), "Wood.json",
     "data[0].Name"},
    {"ItemTypeUnknown", "Data/Items/Wood.json", Swap(R"("itemType": "Wood")", R"("itemType": "Woood")"),
     "Wood.json", "itemType"},
    {"ItemModelMissing", "Data/Items/Wood.json",
     Swap(R"("Prefabs/Items/Wood_0")", R"("Prefabs/Items/NoSuchModel")"), "Wood.json",
     "data[0].RendererObject"},
    {"ItemSpriteMissing", "Data/Items/Wood.json",
     Swap(R"("Sprites/Items/Wood_0")", R"("Sprites/Items/NoSuchSprite")"), "Wood.json", "data[0].ItemSprite"},
    {"GeneratorsCut", "Data/ResourceGenerators.json", CutInHalf, "ResourceGenerators.json", nullptr},
    {"GeneratorToolUnknown", "Data/ResourceGenerators.json",
     Swap(R"("harvestTool": "Axe")", R"("harvestTool": "Spoon")"), "ResourceGenerators.json",
     "data[0].harvestTool"},
    {"GeneratorHealthNegative", "Data/ResourceGenerators.json", Swap(R"("health": 3)", R"("health": -3)"),
     "ResourceGenerators.json", "data[0].health"},
    {"GeneratorYieldTypeUnknown", "Data/ResourceGenerators.json",
     Swap(R"("itemType": "Wood")", R"("itemType": "Plank")"), "ResourceGenerators.json",
     "data[0].itemYields[0].itemType"},
    {"GeneratorYieldLevelBeyondData", "Data/ResourceGenerators.json",
     Swap(R"("itemLevel": 0, "quantity": 3)", R"("itemLevel": 99, "quantity": 3)"), "ResourceGenerators.json",
     "data[0].itemYields[0].itemLevel"},
    {"GeneratorVisualMissing", "Data/ResourceGenerators.json",
     Swap(R"("Prefabs/Generators/Tree")", R"("Prefabs/Generators/NoSuchTree")"), "ResourceGenerators.json",
     "data[0].resourceGeneratorVisual"},
    {"ToolsCut", "Data/Tools.json", CutInHalf, "Tools.json", nullptr},
    {"ToolTypeUnknown", "Data/Tools.json", Swap(R"("toolType": "Axe")", R"("toolType": "Spoon")"),
     "Tools.json", "data[0].toolType"},
    {"ToolSpriteMissing", "Data/Tools.json", Swap(R"("Sprites/Tools/Axe")", R"("Sprites/Tools/NoSuchTool")"),
     "Tools.json", "data[0].sprite"},
    {"DailyRewardsCut", "Data/DailyRewards.json", CutInHalf, "DailyRewards.json", nullptr},
    {"DailyRewardTypeUnknown", "Data/DailyRewards.json",
     Swap(R"("type": "Wood", "level": 0})", R"("type": "Plank", "level": 0})"), "DailyRewards.json",
     "days[0].items[0].type"},
    {"DailyRewardLevelNegative", "Data/DailyRewards.json",
     Swap(R"("type": "Wood", "level": 0})", R"("type": "Wood", "level": -2})"), "DailyRewards.json",
     "days[0].items[0].level"},
    {"DataStoreCut", "Zelk/DataStore.json", CutInHalf, "DataStore.json", nullptr},
    {"DataStoreNamesMissingAsset", "Zelk/DataStore.json",
     Swap(R"("Data/Items/Wood")", R"("Data/Items/NoSuchWood")"), "DataStore.json", "dataAssets[0]"},
    {"DataStoreNotAList", "Zelk/DataStore.json",
     [](const std::string&) { return std::string(R"({"type": "DataStore", "dataAssets": 3})"); },
     "DataStore.json", "dataAssets"},
    {"PrivacySettingsCut", "Zelk/PrivacySettings.json", CutInHalf, "PrivacySettings.json", nullptr},
    {"LoadingScreenCut", "Zelk/LoadingScreen.json", CutInHalf, "LoadingScreen.json", nullptr,
     ShowLoadingScreen},
    {"DialogTemplateCut", "Zelk/NativeDialogEditor.json", CutInHalf, "NativeDialogEditor.json", nullptr,
     ShowDialog},
    {"AttributionSettingsCut", "Zelk/TenjinSettings.json", CutInHalf, "TenjinSettings.json", nullptr},
    {"GeneratorModelCut", "Prefabs/Generators/Tree.json", CutInHalf, "Tree.json", nullptr},
    {"AnimatorCut", "Animators/Player.controller.json", CutInHalf, "Player.controller.json", nullptr},
    {"MaterialCut", "Prefabs/Island/Materials/Skin.material.json", CutInHalf, "Skin.material.json", nullptr},
};

// The parameter comes in through WithParamInterface because the scene fixture is already a
// GoogleTest fixture; TestWithParam would bring in a second testing::Test base.
class DesignerDataMessagesTest : public testing_support::ShippedSceneTest<>,
                                 public testing::WithParamInterface<DataFault> {
protected:
    // Keeps what the shipped scene fixture sets up and redirects only the resources folder.
    // GoogleTest constructs the fixture, and so its patched folder, before it calls SetUp.
    engine::EngineSettings Settings() override {
        engine::EngineSettings settings = ShippedSceneTest::Settings();
        settings.resourcesPath = resources.Root();
        return settings;
    }

    // Applies the row's patch to the shipped text of the row's file, giving a single entry keyed
    // by that file. It is static, so it can run in a member's initializer without touching the
    // half-built fixture.
    static PatchedResources::Patches PatchOf(const DataFault& fault) {
        return {{fault.file, fault.patch(PatchedResources::ShippedText(fault.file))}};
    }

    engine::LogCapture log;  // from before the boot: the data is read as the first scene loads
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be used in
    // this initializer.
    PatchedResources resources{PatchOf(GetParam())};
};

// Two separate rules are checked: every warning or error must mention some .json file, and at
// least one must identify the fault itself. A start that reports the fault well but adds a vague
// follow-up message still fails.
TEST_P(DesignerDataMessagesTest, EveryMessageNamesTheFileAndThePathOfTheFault) {
    const DataFault& fault = GetParam();
    StartScene("Island", 3);
    // Most rows leave `use` empty, and an empty std::function tests as false. The loading screen
    // and dialog rows need it because their files are read only when the thing is shown.
    if (fault.use) {
        fault.use();
        Step(2);
    }
    // Errors come first and warnings after them, not in the order they were logged. The checks
    // below look at each message alone, so the order does not matter.
    std::vector<std::string> messages = log.Messages(engine::LogLevel::Error);
    for (auto& warning : log.Messages(engine::LogLevel::Warning)) messages.push_back(warning);
    ASSERT_FALSE(messages.empty()) << "the fault was not reported";
    bool faultNamed = false;
    for (const auto& message : messages) {
        // What follows from the fault may name the file that led to the faulty one (the data store).
        EXPECT_NE(message.find(".json"), std::string::npos) << "names no file: " << message;
        // The file name and the path must stand in the same message. For ItemTypeUnknown, one
        // message with "Wood.json" and another with "itemType" would not do. A null path skips the
        // second half, so the name alone is enough.
        if (message.find(fault.named) != std::string::npos &&
            (!fault.path || message.find(fault.path) != std::string::npos))
            faultNamed = true;
    }
    EXPECT_TRUE(faultNamed) << "no message names " << fault.named << (fault.path ? " at " : "")
                            << (fault.path ? fault.path : "");
}

// The generator puts the row's name at the end of the test's name, as in ".../ItemDataCut", so a
// single fault can be picked with a test filter instead of an index.
INSTANTIATE_TEST_SUITE_P(OneFault, DesignerDataMessagesTest, testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
