/*
 * Maps layer numbers to names and back through one table of 32 strings shared by the whole
 * program, in which an empty string marks an unnamed layer.
 */
#include "engine/reflect/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {
using LayerTable = std::array<std::string, LayerCount>;

LayerTable StartupLayers() {
    LayerTable table;
    table[0] = "Default";
    return table;
}

LayerTable& Table() {
    // Built on first use, so static initialisers elsewhere can already name layers.
    static LayerTable table = StartupLayers();
    return table;
}
}  // namespace

void LayerNames::Reset() {
    Table() = StartupLayers();
}

void LayerNames::Set(int layer, std::string name) {
    if (layer < 0 || layer >= LayerCount) {
        Log::Error("A layer is a number from 0 to 31, not {} (naming it '{}')", layer, name);
        return;
    }
    Table()[static_cast<std::size_t>(layer)] = std::move(name);
}

const std::string& LayerNames::NameOf(int layer) {
    // Gives the returned reference something that outlives the call.
    static const std::string none;
    if (layer < 0 || layer >= LayerCount) return none;
    return Table()[static_cast<std::size_t>(layer)];
}

int LayerNames::IndexOf(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match one:
    // layer 1 right after Reset.
    if (name.empty()) return -1;
    const auto& table = Table();
    for (int i = 0; i < LayerCount; ++i)
        if (table[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

}  // namespace engine
