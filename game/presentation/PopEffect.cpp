/*
 * Runs a timed burst: enabling restarts the clock and shows the first frame, and each update moves
 * the clock on, then either redraws the burst or switches the object off.
 */
#include "game/presentation/PopEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

void PopEffect::OnEnable() {
    elapsed = 0.0f;
    Show(0.0f);
}

void PopEffect::OnUpdate() {
    elapsed += useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    // Checked before Show, so a duration of zero or less ends the burst here and never reaches the
    // division below.
    if (duration <= 0.0f || elapsed >= duration) {
        GetGameObject().SetActive(false);
        return;
    }
    Show(elapsed / duration);
}

void PopEffect::Show(float fraction) {
    // Eased out: quick at first, settling at the end.
    const float eased = 1.0f - (1.0f - fraction) * (1.0f - fraction);
    // Halfway through, fraction 0.5 gives eased 0.75, so the default scales give 0.5 + 1.0 * 0.75
    // = 1.25.
    const float scale = startScale + (endScale - startScale) * eased;
    GetTransform().SetLocalScale({scale, scale, scale});
    if (auto* group = GetGameObject().GetComponent<engine::CanvasGroup>())
        group->SetAlpha(std::clamp(1.0f - fraction, 0.0f, 1.0f));
}
