#pragma once

#include <nlohmann/json.hpp>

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

// A game started and left running, for a test that acts on it from outside (signals) while it runs.
class RunningGame {
public:
    explicit RunningGame(const std::vector<std::string>& arguments, Terms terms = Terms::Accepted);
    ~RunningGame();  // kills the game if it still runs
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    int Pid() const { return pid; }
    // Reads what the game printed until it ends, and its exit code (128 + signal when killed by one).
    GameRun Wait();

private:
    int pid = -1;
    int output = -1;
};

// Starts the game binary, lets it run for the given seconds and kills it with SIGKILL, as a crash or
// a killed process would end; the run's exit code is then 128 + 9.
GameRun RunGameAndKillAfter(const std::vector<std::string>& arguments, double seconds,
                            Terms terms = Terms::Accepted);

// A run and what it wrote to its summary file (--summary-json, added to the arguments): the scene, the
// frames, the board and the rest that app/RunSummary.h lists. Null when the run wrote none.
struct SummarisedRun {
    GameRun run;
    nlohmann::json summary;
};
SummarisedRun RunGameWithSummary(std::vector<std::string> arguments, const std::filesystem::path& summaryFile,
                                 Terms terms = Terms::Accepted);

// The summary's board as "slot type level" in slot order: "23 Wood 0, 24 Wood 1"; empty for an empty
// board.
std::string BoardOf(const nlohmann::json& summary);

// A fresh, empty folder for one test's files (saves, screenshots).
std::filesystem::path FreshWorkFolder(const std::string& name);

// Writes an input script of these steps (each one step's JSON object, app/InputScript.h) into the
// folder, made if missing, and returns its path for --input-script.
std::filesystem::path WriteInputScript(const std::filesystem::path& folder,
                                       const std::vector<std::string>& steps);

}  // namespace testing_support
