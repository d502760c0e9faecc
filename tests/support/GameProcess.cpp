#include "support/GameProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {
GameRun Run(const std::vector<std::string>& arguments, double killAfterSeconds, Terms terms) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        static std::string binary = MERGE_ISLE_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copies = arguments;
        if (terms == Terms::Accepted) copies.insert(copies.begin(), "--accept-terms");
        for (auto& argument : copies) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    if (killAfterSeconds > 0.0) {
        std::thread([child, killAfterSeconds] {
            std::this_thread::sleep_for(std::chrono::duration<double>(killAfterSeconds));
            kill(child, SIGKILL);
        }).detach();
    }
    GameRun run;
    std::array<char, 4096> buffer;
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer.data(), buffer.size())) > 0) run.output.append(buffer.data(), got);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
}  // namespace

GameRun RunGame(const std::vector<std::string>& arguments, Terms terms) {
    return Run(arguments, 0.0, terms);
}

GameRun RunGameAndKillAfter(const std::vector<std::string>& arguments, double seconds, Terms terms) {
    return Run(arguments, seconds, terms);
}

std::filesystem::path FreshWorkFolder(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(E2E_WORK_DIR) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace testing_support
