#include "game/ui/BouncyButton.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace {

// Turns the direction and blends the length, so a scale eased toward another keeps its proportions.
glm::vec3 SlerpVector(const glm::vec3& from, const glm::vec3& to, float t) {
    t = engine::Clamp01(t);
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength < 1e-6f || toLength < 1e-6f) return from + (to - from) * t;
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = to / toLength;
    const float angle = std::acos(engine::Clamp(glm::dot(a, b), -1.0f, 1.0f));
    const float length = engine::Lerp(fromLength, toLength, t);
    if (angle < 1e-4f) return glm::normalize(a + (b - a) * t) * length;
    const glm::vec3 direction =
        (std::sin((1.0f - t) * angle) * a + std::sin(t * angle) * b) / std::sin(angle);
    return direction * length;
}

}  // namespace

void BouncyButton::OnStart() {
    if (started) return;
    startScale = GetTransform().LocalScale();
    myButton = GetComponent<engine::Button>();
    started = true;
}

void BouncyButton::OnPointerDown(engine::PointerEventData& /*data*/) {
    const auto* button = myButton.Get();
    if (button && !button->IsInteractable()) return;
    ScaleTo(pressedScale);
}

void BouncyButton::OnPointerExit(engine::PointerEventData& /*data*/) {
    ScaleTo(startScale);
}

void BouncyButton::OnPointerUp(engine::PointerEventData& /*data*/) {
    ScaleTo(startScale);
}

void BouncyButton::ScaleTo(const glm::vec3& target) {
    // A press can come before the first frame's start; the scale it starts from is the resting one.
    if (!started) OnStart();
    if (runningScaleRoutine.Valid()) StopRoutine(runningScaleRoutine);
    runningScaleRoutine = StartRoutine(Scale(target, scaleTime));
}

engine::Routine BouncyButton::Scale(glm::vec3 target, float seconds) {
    auto& transform = GetTransform();
    for (float t = 0.0f; t < seconds; t += engine::Time::DeltaTime()) {
        // From the present scale each frame, so the motion eases out.
        transform.SetLocalScale(SlerpVector(transform.LocalScale(), target, t / seconds));
        co_await engine::NextFrame();
    }
    transform.SetLocalScale(target);
    runningScaleRoutine = {};
}
