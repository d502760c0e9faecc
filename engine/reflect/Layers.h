#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int LayerCount = 32;

// A scene object layer, 0..31, as a field type: data gives it as a number or a layer name.
struct LayerIndex {
    int value = 0;

    constexpr LayerIndex() = default;
    constexpr LayerIndex(int value) : value(value) {}
    // Compares and converts as the plain layer number.
    constexpr operator int() const { return value; }
};

// A set of layers, one bit each; data gives it as a number or a list of layer names (or numbers).
struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask Nothing() { return {0u}; }
    static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < LayerCount ? 1u << layer : 0u}; }

    bool Contains(int layer) const { return layer >= 0 && layer < LayerCount && (bits >> layer) & 1u; }
    LayerMask& Add(int layer) { return *this = {bits | Of(layer).bits}; }
    LayerMask& Remove(int layer) { return *this = {bits & ~Of(layer).bits}; }
    bool operator==(const LayerMask&) const = default;
};

// Names of the layers. Layer 0 is "Default"; the game names the others at start-up.
class LayerNames {
public:
    // An empty name leaves the layer unnamed; layers outside 0..31 are refused with an error.
    static void Set(int layer, std::string name);
    // Empty when the layer has no name.
    static const std::string& NameOf(int layer);
    // -1 when no layer has this name.
    static int IndexOf(std::string_view name);
    // Back to the start-up names: layer 0 is "Default", the others have none (the static resets).
    static void Reset();
};

}  // namespace engine
