// The tester's save-state flags as a run sees them: a name taken twice, a shipped state by its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;
using testing_support::RunGame;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are, so two reads compare byte for byte. An absent file
// would read as empty, hence the exists check before the first read.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SaveStateFlags, ASecondSaveOntoATakenNameSaysSoAndKeepsTheFirstUnlessToldToOverwrite) {
    auto folder = FreshWorkFolder("save-state-twice");
    const fs::path state = folder / "Zelk" / "SaveStates" / "twice.txt";
    // The number of frames differs between calls on purpose, since the time played is part of what
    // a state holds.
    auto run = [&](int frames, bool overwrite) {
        std::vector<std::string> args{"--headless", "--dev",         "--frames",     std::to_string(frames),
                                      "--data-dir", folder.string(), "--save-state", "twice"};
        if (overwrite) args.push_back("--overwrite-state");
        return RunGame(args);
    };
    auto first = run(5, false);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(fs::exists(state));
    const std::string written = ReadFile(state);

    // 90 frames against the first run's 5 would give another text, so an overwrite could not go
    // unnoticed in the comparison below.
    auto second = run(90, false);
    EXPECT_NE(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("the save state twice exists"), std::string::npos) << second.output;
    EXPECT_EQ(ReadFile(state), written);

    auto third = run(90, true);
    EXPECT_EQ(third.exitCode, 0) << third.output;
    EXPECT_NE(ReadFile(state), written) << "a longer run has another time played";
}

TEST(SaveStateFlags, AShippedStateLoadsByTheNameTheOverlayLists) {
    auto folder = FreshWorkFolder("load-merge-ready");
    // The folder is new and holds no state of its own, so MergeReady has to be found among the
    // shipped ones.
    auto run = RunGame({"--headless", "--dev", "--frames", "30", "--data-dir", folder.string(),
                        "--load-state", "MergeReady"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("there is no save state"), std::string::npos) << run.output;
    // An item in the printed board shows that the state was really loaded, beyond the absence of
    // an error.
    EXPECT_NE(run.output.find("29 Stone 2"), std::string::npos) << run.output;

    // The counterpart to the check above: it proves that the message looked for there does appear
    // when a name is unknown.
    auto missing = RunGame({"--headless", "--dev", "--frames", "5", "--data-dir", folder.string(),
                            "--load-state", "NoSuchState"});
    EXPECT_NE(missing.output.find("there is no save state NoSuchState"), std::string::npos) << missing.output;
}

}  // namespace
