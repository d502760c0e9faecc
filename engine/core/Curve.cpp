/*
 * Evaluates a keyframed curve by finding the two keys around a time and blending them with a
 * cubic. The constructor sorts the keys and AddKey inserts in place, which keeps the time order
 * that the binary searches depend on.
 */
#include "engine/core/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<Keyframe> keys) : keys(std::move(keys)) {
    // The sort is stable, so keys that share a time keep the order they were given in.
    std::stable_sort(this->keys.begin(), this->keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Constant(float startTime, float endTime, float value) {
    return Curve({{startTime, value, 0.0f, 0.0f}, {endTime, value, 0.0f, 0.0f}});
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    float span = endTime - startTime;
    // From (0, 2) to (4, 10) the slope is 2; equal tangents of that slope make the cubic a
    // straight line.
    float slope = span != 0.0f ? (endValue - startValue) / span : 0.0f;
    return Curve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return Curve({{startTime, startValue, 0.0f, 0.0f}, {endTime, endValue, 0.0f, 0.0f}});
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The checks above leave a time strictly between the first and last keys, so a key exists on
    // both sides of it.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& a = *(after - 1);
    const Keyframe& b = *after;
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    float s = (time - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    // Hermite basis; the tangents are per unit of time, so they scale by the span.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // For EaseInOut(0, 0, 1, 10) at 0.25, h01 is 0.15625 and the result 1.5625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

int Curve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time) {
        *at = key;
    } else {
        // Inserting can reallocate the vector, so the index is computed from the iterator it
        // returns.
        at = keys.insert(at, key);
    }
    return static_cast<int>(at - keys.begin());
}

void Curve::RemoveKey(int index) {
    if (index < 0 || index >= static_cast<int>(keys.size())) return;
    keys.erase(keys.begin() + index);
}

}  // namespace engine
