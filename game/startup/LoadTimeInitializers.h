#pragma once

#include <vector>

namespace Zelk {

struct LoadTimeInitializer {
    const char* name;
    void (*initialize)();
};

// Every manager's load-time initializer, in the order they run: once after type registration and
// before the first scene. None relies on another; the order is the order in which their first-scene
// subscribers are then called.
const std::vector<LoadTimeInitializer>& LoadTimeInitializers();
void RunLoadTimeInitializers();

}  // namespace Zelk
