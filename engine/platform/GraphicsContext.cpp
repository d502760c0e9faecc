/*
 * Keeps one flag and one counter for the process; destroying a context clears only the flag, so
 * the generation changes at creation alone.
 */
#include "engine/platform/GraphicsContext.h"

namespace engine {

namespace {
bool available = false;
std::uint64_t generation = 1;
}  // namespace

void GraphicsContext::NotifyCreated() {
    ++generation;
    available = true;
}

void GraphicsContext::NotifyDestroyed() {
    available = false;
}
bool GraphicsContext::Available() {
    return available;
}
std::uint64_t GraphicsContext::Generation() {
    return generation;
}

}  // namespace engine
