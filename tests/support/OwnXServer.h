/*
 * Runs a private X server for a test and points the process's environment at it. The constructor
 * picks a free display, forks the server and waits for its socket before it changes any variable.
 * If Xvfb is missing, no number is free or the socket never appears, it returns without throwing,
 * so a test has to ask Running() first.
 */
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace testing_support {

// An Xvfb server on a display number no one else uses, for one test; DISPLAY points at it while it
// lives.
class OwnXServer {
public:
    OwnXServer() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
        // The pid spreads the starting points of tests running side by side: pid 12345 starts at
        // 140 + 45 = 185. The search ends at 239.
        for (int number = 140 + static_cast<int>(getpid() % 50); number < 240; ++number) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            display = ":" + std::to_string(number);
            break;
        }
        if (display.empty()) return;
        pid = fork();
        if (pid == 0) {
            execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::filesystem::path socket = "/tmp/.X11-unix/X" + display.substr(1);
        // Waits at most 200 x 25 ms = 5 s for the socket that clients connect through.
        for (int wait = 0; wait < 200 && !std::filesystem::exists(socket); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (!std::filesystem::exists(socket)) {
            Stop();
            return;
        }
        // Copied into strings before setenv, which may invalidate the pointers getenv returned.
        if (const char* old = std::getenv("DISPLAY")) previous = old;
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) previousDriver = old;
        setenv("DISPLAY", display.c_str(), 1);
        // The test runner picks SDL's offscreen driver on a machine without a display.
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~OwnXServer() {
        Stop();
        Restore("DISPLAY", previous);
        Restore("SDL_VIDEODRIVER", previousDriver);
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    bool Running() const { return pid > 0; }
    // Ends the server, and with it every client's connection.
    void Stop() {
        // Lets the destructor call Stop again after a test has done so, and keeps -1 from reaching
        // kill.
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

private:
    static void Restore(const char* name, const std::optional<std::string>& value) {
        // No value removes the variable; setting it to an empty string would still leave it
        // defined.
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    std::string display;
    pid_t pid = -1;
    std::optional<std::string> previous;
    std::optional<std::string> previousDriver;
};

}  // namespace testing_support
