// A player's first start, headless: the terms are asked in the game's own dialog, answered through an
// input script aimed at the buttons the run summary shows, and nothing goes to the outside SDKs before
// they are accepted. And the tester's save states from the command line of the development build.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;
using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::Terms;

namespace {

namespace fs = std::filesystem;

// A summary that is absent or is not JSON makes parse throw, and the test fails there instead of
// comparing against an empty value.
nlohmann::ordered_json ReadSummary(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::ordered_json::parse(in);
}

// A file that does not exist reads as an empty string, so callers that care about its presence
// check that with fs::exists first.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits at line ends. A closing newline adds no empty entry, so "a\nb\n" gives two lines and the
// size is the number of SDK calls logged.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The centre of the summary's button with this text, as the input script's [x, y].
std::string CentreOf(const nlohmann::ordered_json& dialog, const std::string& text) {
    // A rect is x, y, width and height, so [100, 200, 60, 40] gives [130.000000, 220.000000]. The
    // first button with the text wins.
    for (const auto& button : dialog["buttons"])
        if (button["text"] == text) {
            const auto& rect = button["rect"];
            return "[" + std::to_string(rect[0].get<double>() + rect[2].get<double>() / 2) + ", " +
                   std::to_string(rect[1].get<double>() + rect[3].get<double>() / 2) + "]";
        }
    // Marks the test as failed but lets it go on. The returned point keeps the input script built
    // from it well formed.
    ADD_FAILURE() << "no button " << text << " in " << dialog.dump();
    return "[0, 0]";
}

// Runs given the same folder play over the same data, which is how these tests make a restart.
// They also name the same summary.json, so read a summary before the next Play into that folder.
GameRun Play(const fs::path& folder, int frames, std::vector<std::string> extra, Terms terms) {
    std::vector<std::string> arguments = {"--headless",
                                          "--frames",
                                          std::to_string(frames),
                                          "--data-dir",
                                          folder.string(),
                                          "--summary-json",
                                          (folder / "summary.json").string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunGame(arguments, terms);
}

// A run can end with 0 and still have logged trouble, so the output is searched as well. These
// checks do not stop the test, and the caller carries on after a failure.
void ExpectClean(const GameRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;
}

// Four runs share one folder and their order matters: left unanswered, View Terms tapped, Accept
// tapped, started again. The SDK file must be absent after the first two, and it grows over the
// last two.
TEST(FirstStart, TheTermsAreAskedAndNothingGoesOutUntilAcceptIsTappedAndARestartDoesNotAskAgain) {
    auto folder = FreshWorkFolder("first-start");
    const fs::path sdkFile = folder / "sdk-calls.jsonl";

    // No input script, so the dialog is still up when the run ends and the summary holds its texts
    // and rects.
    auto asked = Play(folder, 30, {}, Terms::AsAFreshPlayer);
    ExpectClean(asked);
    auto dialog = ReadSummary(folder / "summary.json")["dialog"];
    // Fatal, because the taps of the later runs are aimed with the rects of this dialog.
    ASSERT_TRUE(dialog.is_object()) << ReadText(folder / "summary.json");
    EXPECT_EQ(dialog["title"], "Welcome");
    EXPECT_EQ(dialog["message"], "Before starting please accept our terms of service");
    ASSERT_EQ(dialog["buttons"].size(), 2u);
    EXPECT_EQ(dialog["buttons"][0]["text"], "Accept");
    EXPECT_EQ(dialog["buttons"][1]["text"], "View Terms");
    EXPECT_FALSE(fs::exists(sdkFile)) << ReadText(sdkFile);

    // View Terms, which asks again, then Accept.
    std::ofstream(folder / "answer.json")
        << R"({"steps": [{"frame": 10, "tap": )" << CentreOf(dialog, "View Terms")
        << R"(}, {"frame": 40, "tap": )" << CentreOf(dialog, "Accept") << "}]}";
    // 39 frames end the run before the script's tap at frame 40, so of the two taps just View
    // Terms happens and the dialog must be up again.
    auto answered =
        Play(folder, 39, {"--input-script", (folder / "answer.json").string()}, Terms::AsAFreshPlayer);
    ExpectClean(answered);
    EXPECT_NE(answered.output.find("Browser: would open https://www.example.com/merge-isle/privacy"),
              std::string::npos)
        << answered.output;
    EXPECT_EQ(ReadSummary(folder / "summary.json")["dialog"]["title"], "Welcome");
    EXPECT_FALSE(fs::exists(sdkFile)) << "asking again sends nothing";

    // The same script with 60 frames reaches both taps. Nothing was accepted in the run before, so
    // the dialog is there again for the tap at frame 10.
    auto accepted =
        Play(folder, 60, {"--input-script", (folder / "answer.json").string()}, Terms::AsAFreshPlayer);
    ExpectClean(accepted);
    // With no dialog up the summary has no such member at all, rather than an empty one.
    EXPECT_FALSE(ReadSummary(folder / "summary.json").contains("dialog"));
    const auto sent = Lines(ReadText(sdkFile));
    // The count is fatal because entries up to 5 are indexed below. Entries 3 and 4 are counted
    // but not compared.
    ASSERT_EQ(sent.size(), 6u) << ReadText(sdkFile);
    EXPECT_EQ(sent[0], R"({"sdk":"attribution","call":"connect","appKey":""})");
    EXPECT_EQ(sent[1], R"({"sdk":"attribution","call":"optIn","appKey":""})");
    EXPECT_EQ(sent[2], R"({"sdk":"social","call":"init"})");
    EXPECT_EQ(sent[5], R"({"sdk":"social","call":"setAutoLogAppEventsEnabled","value":true})");

    auto restarted = Play(folder, 20, {}, Terms::AsAFreshPlayer);
    ExpectClean(restarted);
    EXPECT_FALSE(ReadSummary(folder / "summary.json").contains("dialog"));
    const auto later = Lines(ReadText(sdkFile));
    // The file is added to across runs: 6 calls from the accepting run and 5 from this one make
    // 11. Entry 6 is therefore the restart's first call and entry 10 its last, with the
    // attribution connect now after the social init.
    ASSERT_EQ(later.size(), 11u) << ReadText(sdkFile);
    EXPECT_EQ(later[6], R"({"sdk":"social","call":"init"})");
    EXPECT_EQ(later[10], R"({"sdk":"attribution","call":"connect","appKey":""})");
}

// The board of the run's summary, as "slot type level" in slot order.
std::string BoardAfter(const fs::path& folder) {
    return testing_support::BoardOf(ReadSummary(folder / "summary.json"));
}

// Each run plays on from the saves the one before left in the folder. The board is merged and
// saved, then changed, then brought back.
TEST(SaveStates, ASavedStateBringsTheBoardBackAfterItChanged) {
    auto folder = FreshWorkFolder("save-states");
    // Dragging slot 23 onto 24 merges two items of level 0, so afterwards 24 holds Wood 1 and 23
    // is gone from the board's text.
    std::ofstream(folder / "merge.json")
        << R"({"steps": [{"frame": 10, "drag": {"from": {"slot": 23}, "to": {"slot": 24}, "frames": 12}}]})";
    std::ofstream(folder / "move.json")
        << R"({"steps": [{"frame": 10, "drag": {"from": {"slot": 24}, "to": {"slot": 50}, "frames": 12}},)"
        << R"( {"frame": 40, "drag": {"from": {"slot": 30}, "to": {"slot": 31}, "frames": 12}}]})";

    // The drag starts at frame 10 and takes 12 frames, so it is over long before frame 60 and the
    // state holds the merged board.
    auto saved = Play(folder, 60,
                      {"--dev", "--input-script", (folder / "merge.json").string(), "--save-state", "merged"},
                      Terms::Accepted);
    ExpectClean(saved);
    // Kept as text because the next run writes its own summary to the same path.
    const std::string asSaved = BoardAfter(folder);
    EXPECT_EQ(asSaved,
              "24 Wood 1, 25 Wood 0, 30 Stone 0, 31 Stone 0, 32 Wood 1, 38 RedBerry 0, 39 RedBerry 0");
    EXPECT_TRUE(fs::exists(folder / "Zelk" / "SaveStates" / "merged.txt"));

    auto changed = Play(folder, 60, {"--input-script", (folder / "move.json").string()}, Terms::Accepted);
    ExpectClean(changed);
    // Without this check the comparison after the load would also pass on a board that had never
    // changed.
    EXPECT_NE(BoardAfter(folder), asSaved);
    EXPECT_NE(BoardAfter(folder).find("50 Wood 1"), std::string::npos) << BoardAfter(folder);

    // No input is given, so a board equal to the saved one has to come from the state.
    auto loaded = Play(folder, 10, {"--dev", "--load-state", "merged"}, Terms::Accepted);
    ExpectClean(loaded);
    EXPECT_EQ(BoardAfter(folder), asSaved);

    // A name that is no plain file name is refused, each for its reason, and the run says it saved
    // nothing by how it ends.
    const struct {
        // The name is a std::string because the 300-letter one is built at run time. That one is
        // longer than the 255 characters common file systems allow in a name.
        std::string name;
        const char* reason;
    } refusedNames[] = {{"../escape", "is refused: it holds a path separator"},
                        {".", "is refused"},
                        {std::string(300, 'a'), "is refused"}};
    for (const auto& [name, reason] : refusedNames) {
        auto refused = Play(folder, 5, {"--dev", "--save-state", name}, Terms::Accepted);
        EXPECT_NE(refused.exitCode, 0) << name << ": " << refused.output;
        EXPECT_NE(refused.output.find(reason), std::string::npos) << refused.output;
        EXPECT_NE(refused.output.find("the save state was not written"), std::string::npos) << refused.output;
    }
    // From Zelk/SaveStates, "../escape" would lead to Zelk/escape.txt, so that is where a file
    // would turn up if the name were followed.
    EXPECT_FALSE(fs::exists(folder / "Zelk" / "escape.txt"));

    // The state "merged" exists by now, so the missing --dev is what makes this run fail and not
    // an unknown name.
    auto needsDev =
        RunGame({"--headless", "--frames", "1", "--data-dir", folder.string(), "--load-state", "merged"});
    EXPECT_NE(needsDev.exitCode, 0);
}

}  // namespace
