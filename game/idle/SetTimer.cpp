/*
 * Creates timers on their own game objects and restarts a timer on enable when it is set to do so.
 * StartTimer builds on CreateTimerInScene and adds a completion handler that removes the object.
 */
#include "game/idle/SetTimer.h"

#include "engine/core/GameObject.h"
#include "game/idle/NumberFormat.h"

namespace Zelk::General {

SetTimer* SetTimer::CreateTimerInScene(const std::string& name, bool persistAcrossScenes,
                                       bool useUnscaledTime) {
    auto* object = engine::GameObject::Create(name.empty() ? std::string("SetTimer") : name);
    if (persistAcrossScenes) engine::KeepAcrossSceneLoads(object);
    auto* timer = object->AddComponent<SetTimer>();
    timer->useUnscaledTime = useUnscaledTime;
    return timer;
}

std::string SetTimer::DefaultTimerName(float duration) {
    return "Timer " + FormatGeneral(duration) + "s";
}

SetTimer* SetTimer::StartTimer(float duration, std::function<void()> onComplete,
                               std::optional<std::string> objectName, bool persistAcrossScenes,
                               bool useUnscaledTime) {
    // A given but empty name is kept here, and CreateTimerInScene then turns it into "SetTimer".
    std::string name = objectName ? *objectName : DefaultTimerName(duration);
    SetTimer* timer = CreateTimerInScene(name, persistAcrossScenes, true);
    timer->timerDuration = duration;
    // The handler captures a reference to the object rather than the raw timer pointer.
    engine::Ref<engine::GameObject> object(&timer->GetGameObject());
    timer->TimerCompleteAction.Add(timer, [object, onComplete = std::move(onComplete)] {
        // The object goes even when the callback throws, so a failed one-shot leaves nothing behind.
        struct DestroyAtExit {
            engine::Ref<engine::GameObject> object;
            ~DestroyAtExit() { engine::Destroy(object); }
        } destroy{object};
        // An empty callback is allowed; the object is still destroyed.
        if (onComplete) onComplete();
    });
    timer->useUnscaledTime = useUnscaledTime;
    timer->ActivateTimer(true);
    return timer;
}

// Timers from the factories have the flag at its default of false, so they wait for ActivateTimer.
void SetTimer::OnEnable() {
    if (!resetAndActivateOnEnable) return;
    SetTimeRemaining(timerDuration);
    ActivateTimer(true);
}

}  // namespace Zelk::General
