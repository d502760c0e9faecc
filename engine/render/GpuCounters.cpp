/*
 * Keeps one zero-initialised set of totals that callers update by reference.
 */
#include "engine/render/GpuCounters.h"

namespace engine {

GpuCounters& IssuedToGpu() {
    static GpuCounters totals;
    return totals;
}

}  // namespace engine
