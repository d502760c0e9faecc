#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/EngineTypes.h"
#include "engine/core/Log.h"

// Read by AddressSanitizer before main when the binary is built with it: the GL driver keeps
// allocations until exit, which would otherwise be reported as leaks. Settings from the environment
// still come after these.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main(int argc, char** argv) {
    // Tests play no sound, and draw offscreen when there is no display (a test of the window backend
    // needs a video driver too). The game processes they start inherit both.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // Tests assert on captured messages; the console keeps errors only so failures stay readable.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // Each test starts from a fresh program: the fixtures run the static resets, these among them.
    RegisterEngineStaticResets();
    return RUN_ALL_TESTS();
}
