#pragma once

#include <cstdint>

namespace engine {

// Whether a GL context is current, and which one. GPU objects remember the generation they were made
// in: after the context goes away their names mean nothing, so they are remade rather than deleted.
// The window backend owns the context, so this sits with it; the renderer's GPU objects only read it.
class GraphicsContext {
public:
    // Called by the platform backend once its context is current, and before it destroys it.
    static void NotifyCreated();
    static void NotifyDestroyed();

    static bool Available();
    // Changes every time a context is created; never 0.
    static std::uint64_t Generation();
    // True when GPU names made in this generation are still valid and deletable.
    static bool Owns(std::uint64_t generation) {
        return generation != 0 && Available() && generation == Generation();
    }
};

}  // namespace engine
