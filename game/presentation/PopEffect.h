#pragma once

#include "engine/core/Component.h"

// A one-shot burst: each time its object is enabled it grows from startScale to endScale while fading
// out (through a CanvasGroup on the object, when there is one), then switches its object off, which
// makes it free again for whoever plays it.
class PopEffect : public engine::Behaviour {
public:
    float duration = 0.45f;  // seconds
    float startScale = 0.5f;
    float endScale = 1.5f;
    bool useUnscaledTime = false;

    float Elapsed() const { return elapsed; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Show(float fraction);

    float elapsed = 0.0f;
};
