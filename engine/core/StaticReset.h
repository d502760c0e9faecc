#pragma once

#include <functional>
#include <string>

namespace engine {

// Static managers register how to return to their start-up state; tests run the list between cases
// so each case starts from a fresh program.
class StaticResets {
public:
    // Registering the same name again replaces the earlier reset and keeps its place.
    static void Register(const std::string& name, std::function<void()> reset);
    static void RunAll();
    static std::size_t Count();
};

}  // namespace engine
