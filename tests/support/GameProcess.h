#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct GameRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Whether a run starts as a player who has accepted the terms (the game's --accept-terms), so tests
// that are not about the consent question never meet it.
enum class Terms { Accepted, AsAFreshPlayer };

// Runs the game binary with the arguments and waits for it; every argument is passed as it is, with
// no shell in between.
GameRun RunGame(const std::vector<std::string>& arguments, Terms terms = Terms::Accepted);

// A fresh, empty folder for one test's files (saves, screenshots).
std::filesystem::path FreshWorkFolder(const std::string& name);

}  // namespace testing_support
