#pragma once

#include <functional>
#include <string>

namespace engine {

// The process-wide managers register how to return to their start-up state, each from its module's
// registration function (never from a static initialiser, which a static library drops); tests run
// the list between cases so each case starts from a fresh program. What an engine keeps (its systems)
// is made and destroyed with it instead.
class StaticResets {
public:
    // Registering the same name again replaces the earlier reset and keeps its place.
    static void Register(const std::string& name, std::function<void()> reset);
    static void RunAll();
    static std::size_t Count();
};

}  // namespace engine
