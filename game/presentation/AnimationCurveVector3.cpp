/*
 * Builds a 3D curve from three float curves, one per axis, and plays it on a timer. The
 * constructor splits each keyframe into one key per axis, and the smoothing methods later rewrite
 * the tangents of those keys from the neighbouring slopes. The player class advances its timer by
 * frame time multiplied by Speed, evaluates the curve there and passes the results to its hooks.
 * SetCurve has to come before Play, which does nothing while hasCurve is false.
 */
#include "game/presentation/AnimationCurveVector3.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Zelk::General {

AnimationCurveVector3::AnimationCurveVector3(const std::vector<KeyframeVector3>& frames) : keyframes(frames) {
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<engine::Keyframe> keys;
        keys.reserve(frames.size());
        for (const auto& frame : frames) keys.push_back({frame.time, frame.position[axis], 0.0f, 0.0f});
        axisCurves[static_cast<std::size_t>(axis)] = engine::Curve(std::move(keys));
    }
}

// Takes the first and last keyframes as the earliest and latest, so the list must be given in
// ascending time order.
float AnimationCurveVector3::StartTime() const {
    return keyframes.empty() ? 0.0f : keyframes.front().time;
}
float AnimationCurveVector3::EndTime() const {
    return keyframes.empty() ? 0.0f : keyframes.back().time;
}

glm::vec3 AnimationCurveVector3::Evaluate(float time) const {
    return {axisCurves[0].Evaluate(time), axisCurves[1].Evaluate(time), axisCurves[2].Evaluate(time)};
}

glm::vec3 AnimationCurveVector3::EvaluateWithNormalizedTime(float n) const {
    return Evaluate(std::clamp(n, 0.0f, 1.0f) * EndTime());
}

glm::vec3 AnimationCurveVector3::GetHeading(float time) const {
    constexpr float kStep = 0.02f;  // curve time units
    const float end = EndTime();
    glm::vec3 delta =
        time >= end ? Evaluate(end) - Evaluate(end - kStep) : Evaluate(time + kStep) - Evaluate(time);
    const float length = glm::length(delta);
    // Two equal points have no direction, so the heading is zero instead of a division by zero.
    return length > 0.0f ? delta / length : glm::vec3(0.0f);
}

// End keys have one neighbouring span and use its slope alone. For keys (0, 0), (1, 2) and (3, 3)
// the middle key has slopes 2 and 0.5, mean 1.25; a weight of 0.2 scales that to a tangent of 1.0.
void AnimationCurveVector3::SmoothKey(engine::Curve& curve, int keyIndex, float smoothWeight) {
    const auto& keys = curve.Keys();
    if (keyIndex < 0 || keyIndex >= static_cast<int>(keys.size())) return;
    auto slope = [&](int a, int b) {
        const float span = keys[static_cast<std::size_t>(b)].time - keys[static_cast<std::size_t>(a)].time;
        // Keys that share a time would divide by zero, so such a span counts as flat.
        return span > 0.0f
                   ? (keys[static_cast<std::size_t>(b)].value - keys[static_cast<std::size_t>(a)].value) /
                         span
                   : 0.0f;
    };
    float mean = 0.0f;
    const int count = static_cast<int>(keys.size());
    if (count > 1) {
        if (keyIndex == 0)
            mean = slope(0, 1);
        else if (keyIndex == count - 1)
            mean = slope(count - 2, count - 1);
        else
            mean = 0.5f * (slope(keyIndex - 1, keyIndex) + slope(keyIndex, keyIndex + 1));
    }
    engine::Keyframe key = keys[static_cast<std::size_t>(keyIndex)];
    key.inTangent = key.outTangent = mean * (1.0f - std::clamp(smoothWeight, 0.0f, 1.0f));
    // SmoothAllTangents loops up to the curve's length, so it depends on this replacing the key at
    // the same time instead of adding another.
    curve.AddKey(key);
}

void AnimationCurveVector3::SmoothAllTangents(float smoothWeight, const std::vector<int>& excludingAxes) {
    for (int axis = 0; axis < 3; ++axis) {
        if (std::find(excludingAxes.begin(), excludingAxes.end(), axis) != excludingAxes.end()) continue;
        auto& curve = axisCurves[static_cast<std::size_t>(axis)];
        for (int i = 0; i < static_cast<int>(curve.Length()); ++i) SmoothKey(curve, i, smoothWeight);
    }
}

void AnimationCurveVector3::SmoothTangent(int keyIndex, float smoothWeight) {
    for (auto& curve : axisCurves) SmoothKey(curve, keyIndex, smoothWeight);
}

void PlayerAnimationCurveVector3::Play() {
    if (!hasCurve) return;
    timer = Curve.StartTime();
    isPlaying = true;
}

void PlayerAnimationCurveVector3::SetNormalizedTime(float n) {
    n = std::clamp(n, 0.0f, 1.0f);
    // Maps n between the start and end times, unlike EvaluateWithNormalizedTime: with a curve from
    // 2 to 6, 0.25 gives 3. Whether the curve is playing stays unchanged.
    timer = StartTime() + (EndTime() - StartTime()) * n;
    Refresh();
}

void PlayerAnimationCurveVector3::Refresh() {
    vector3UpdatedEvent.Invoke(Curve.Evaluate(timer));
    const float span = EndTime() - StartTime();
    // A curve with a single key or none has no span, and its fraction is reported as 0.
    const float fraction = span != 0.0f ? std::clamp((timer - StartTime()) / span, 0.0f, 1.0f) : 0.0f;
    fractionCompleteUpdatedEvent.Invoke(fraction);
}

void PlayerAnimationCurveVector3::OnUpdate() {
    if (!isPlaying) return;
    const float dt = engine::Time::DeltaTime();
    timer += dt * Speed;
    engine::Log::Info("{} {} {}", GetGameObject().Name(), timer, dt);
    Refresh();
    if ((Speed > 0.0f && timer > EndTime()) || (Speed <= 0.0f && timer < StartTime())) {
        // The flag and timer are settled before the event, so a listener can call Play from it to
        // loop the curve without having its restart overwritten.
        isPlaying = false;
        timer = Speed > 0.0f ? EndTime() : StartTime();
        animationCompleteEvent.Invoke();
    }
}

}  // namespace Zelk::General
