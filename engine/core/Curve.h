#pragma once

#include <vector>

namespace engine {

// One key of a curve: the value at a time, and the slopes (value per unit of time) arriving at and
// leaving the key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    bool operator==(const Keyframe&) const = default;
};

// A keyframed curve: cubic Hermite between keys, held flat at the first and last values outside them.
class Curve {
public:
    Curve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit Curve(std::vector<Keyframe> keys);

    static Curve Constant(float startTime, float endTime, float value);
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    // Flat tangents at both ends: starts and stops smoothly.
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    // 0 for a curve with no keys.
    float Evaluate(float time) const;

    // Inserts in time order and returns the new key's index; a key already at that time is replaced.
    int AddKey(const Keyframe& key);
    void RemoveKey(int index);
    const std::vector<Keyframe>& Keys() const { return keys; }
    std::size_t Length() const { return keys.size(); }

    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> keys;
};

}  // namespace engine
