#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/reflect/Hook.h"

namespace Zelk::General {

struct KeyframeVector3 {
    float time = 0.0f;
    glm::vec3 position{0.0f};

    KeyframeVector3() = default;
    KeyframeVector3(float t, const glm::vec3& p) : time(t), position(p) {}
    float Time() const { return time; }
    void SetTime(float value) { time = value; }
    const glm::vec3& Position() const { return position; }
    void SetPosition(const glm::vec3& value) { position = value; }
};

// A 3D curve from keyframes: one float curve per axis, keys with flat tangents.
class AnimationCurveVector3 {
public:
    AnimationCurveVector3() = default;
    explicit AnimationCurveVector3(const std::vector<KeyframeVector3>& keyframes);

    float StartTime() const;
    float EndTime() const;
    const engine::Curve& xCurve() const { return axisCurves[0]; }
    const engine::Curve& yCurve() const { return axisCurves[1]; }
    const engine::Curve& zCurve() const { return axisCurves[2]; }
    const std::vector<KeyframeVector3>& Keyframes() const { return keyframes; }

    glm::vec3 Evaluate(float time) const;
    // n clamped to 0..1 times the end time; the start time plays no part.
    glm::vec3 EvaluateWithNormalizedTime(float n) const;
    // The normalised direction over the next 0.02 time units, or the last 0.02 at or after the end.
    glm::vec3 GetHeading(float time) const;
    glm::vec3 FinalHeading() const { return GetHeading(EndTime()); }

    // Smoothing weight 0 gives each key the mean slope of its two neighbouring spans, 1 keeps it flat.
    void SmoothAllTangents(float smoothWeight, const std::vector<int>& excludingAxes = {});
    void SmoothTangent(int keyIndex, float smoothWeight);

private:
    static void SmoothKey(engine::Curve& curve, int keyIndex, float smoothWeight);

    std::array<engine::Curve, 3> axisCurves;
    std::vector<KeyframeVector3> keyframes;
};

// Plays a 3D curve, telling the point and the fraction done every frame.
class PlayerAnimationCurveVector3 : public engine::Behaviour {
public:
    using Vector3Event = engine::Hook<glm::vec3>;
    using FloatEvent = engine::Hook<float>;

    AnimationCurveVector3 Curve;
    bool hasCurve = false;
    Vector3Event vector3UpdatedEvent;
    FloatEvent fractionCompleteUpdatedEvent;
    engine::Hook<> animationCompleteEvent;
    float Speed = 1.0f;

    void SetCurve(AnimationCurveVector3 curve) {
        Curve = std::move(curve);
        hasCurve = true;
    }
    void Play();
    void SetNormalizedTime(float n);
    float StartTime() const { return Curve.StartTime(); }
    float EndTime() const { return Curve.EndTime(); }
    bool IsPlaying() const { return isPlaying; }
    float Timer() const { return timer; }

protected:
    void OnUpdate() override;

private:
    void Refresh();

    float timer = 0.0f;
    bool isPlaying = false;
};

}  // namespace Zelk::General
