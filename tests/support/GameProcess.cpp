/*
 * Runs the game binary as a child process and turns what it printed and how it ended into a
 * GameRun. StartGame forks and hands back the pid with the pipe's read end; ReadAll drains and
 * closes that end, and Reap then collects the exit status. RunGame does this in one go,
 * RunGameAndKillAfter adds a thread that sends the kill, and RunningGame holds the pair until Wait
 * or its destructor. The remaining functions prepare files for a run and read its summary.
 */
#include "tests/support/GameProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <utility>

namespace testing_support {

namespace {

// Starts the game with stdout and stderr on a pipe; returns its pid and the pipe's read end.
std::pair<pid_t, int> StartGame(const std::vector<std::string>& arguments, Terms terms) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // Both streams share the pipe, so their output lands in one text. The original descriptors
        // are closed afterwards, leaving only the game's stdout and stderr to hold the pipe open.
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        static std::string binary = MERGE_ISLE_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copies = arguments;
        // The board's tests were written when the board was the first scene; a run that names no scene
        // still starts there, and island tests name the island.
        if (std::find(copies.begin(), copies.end(), "--scene") == copies.end()) {
            copies.push_back("--scene");
            copies.push_back("Board");
        }
        if (terms == Terms::Accepted) copies.insert(copies.begin(), "--accept-terms");
        // Pointers are taken only now that copies is complete: another insertion could move the
        // strings and leave them dangling.
        for (auto& argument : copies) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the buffered output
        // inherited from the test process.
        _exit(127);
    }
    // With this write end left open in the parent, read would never see the end of the pipe and
    // ReadAll would hang.
    close(pipeEnds[1]);
    return {child, pipeEnds[0]};
}

// Reads what the game printed until its end closes the pipe.
std::string ReadAll(int output) {
    std::string text;
    std::array<char, 4096> buffer;
    ssize_t got;
    while ((got = read(output, buffer.data(), buffer.size())) > 0) text.append(buffer.data(), got);
    close(output);
    return text;
}

// A game ended by SIGKILL gives 128 + 9 = 137.
int Reap(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads before reaping: a game that fills the pipe blocks until someone reads, so waiting for its
// exit first could wait forever.
GameRun Collect(pid_t child, int output) {
    GameRun run;
    run.output = ReadAll(output);
    run.exitCode = Reap(child);
    return run;
}

}  // namespace

GameRun RunGame(const std::vector<std::string>& arguments, Terms terms) {
    auto [child, output] = StartGame(arguments, terms);
    return Collect(child, output);
}

// A game that ends sooner keeps its own exit code, but the call still lasts the full time because
// the thread is joined.
GameRun RunGameAndKillAfter(const std::vector<std::string>& arguments, double seconds, Terms terms) {
    auto [child, output] = StartGame(arguments, terms);
    std::thread killer([child = child, seconds] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        kill(child, SIGKILL);
    });
    GameRun run;
    run.output = ReadAll(output);
    // Reaped only after the kill, so the signal can never reach another process given the same pid.
    killer.join();
    run.exitCode = Reap(child);
    return run;
}

RunningGame::RunningGame(const std::vector<std::string>& arguments, Terms terms) {
    std::tie(pid, output) = StartGame(arguments, terms);
}

RunningGame::~RunningGame() {
    // After Wait the pid is -1, and kill with -1 would signal every process this user may signal.
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    Collect(pid, output);
}

// For one call only, since Collect closes the pipe; the -1 tells the destructor that nothing is
// left to kill.
GameRun RunningGame::Wait() {
    GameRun run = Collect(pid, output);
    pid = -1;
    return run;
}

SummarisedRun RunGameWithSummary(std::vector<std::string> arguments, const std::filesystem::path& summaryFile,
                                 Terms terms) {
    // Removed first, so a file left by an earlier run cannot pass for this run's summary.
    std::filesystem::remove(summaryFile);
    arguments.insert(arguments.end(), {"--summary-json", summaryFile.string()});
    SummarisedRun result{RunGame(arguments, terms), nullptr};
    std::ifstream file(summaryFile);
    if (file) result.summary = nlohmann::json::parse(file);
    return result;
}

// A null summary or one without a board also gives an empty text, so check the summary itself to
// tell that from an empty board.
std::string BoardOf(const nlohmann::json& summary) {
    std::string text;
    if (!summary.is_object() || !summary.contains("board")) return text;
    for (const auto& item : summary["board"]) {
        if (!text.empty()) text += ", ";
        text += std::to_string(item["slotId"].get<int>()) + " " + item["type"].get<std::string>() + " " +
                std::to_string(item["level"].get<int>());
    }
    return text;
}

std::filesystem::path FreshWorkFolder(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(E2E_WORK_DIR) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path WriteInputScript(const std::filesystem::path& folder,
                                       const std::vector<std::string>& steps) {
    std::filesystem::create_directories(folder);
    const auto script = folder / "steps.json";
    std::ofstream out(script);
    out << "{\"steps\": [";
    // Steps go in unquoted and unchecked: a and b give {"steps": [a, b]}.
    for (std::size_t i = 0; i < steps.size(); ++i) out << (i ? ", " : "") << steps[i];
    out << "]}";
    return script;
}

}  // namespace testing_support
