/*
 * Connects engine and scene loader events to the static callback lists. Initialize subscribes to
 * the scene loader; its callbacks then create the lasting carrier, whose overrides pass on frames,
 * focus, pause and quit, and a short-lived trigger for each loaded scene, which reports the
 * scene's start.
 */
#include "game/ui/AppEventBroadcaster.h"

#include "engine/core/GameObject.h"
#include "game/scene/SceneLoader.h"
#include "game/ui/ThreadSafeCallbackController.h"

namespace Zelk::General {

void AppEventBroadcaster::Initialize() {
    SceneLoader::LoadedFirstValidSceneAction.Add(&AppEventBroadcaster::OnLoadedFirstValidScene);
    SceneLoader::LoadedSceneAction.Add(&AppEventBroadcaster::OnLoadedScene);
}

void AppEventBroadcaster::Reset() {
    SceneStartAction.Clear();
    ApplicationPauseAction.Clear();
    ApplicationQuitAction.Clear();
    UpdateAction.Clear();
    ApplicationFocusAction.Clear();
    ThreadSafeCallbackController::Reset();
}

void AppEventBroadcaster::OnLoadedFirstValidScene() {
    auto* carrier = engine::GameObject::Create("AppEventBroadcaster");
    // Without this the carrier would go with the scene it was created in, and the frame, focus,
    // pause and quit lists would fall silent.
    engine::KeepAcrossSceneLoads(carrier);
    carrier->AddComponent<AppEventBroadcaster>();
}

void AppEventBroadcaster::OnLoadedScene() {
    auto* triggerObject = engine::GameObject::Create("StartTrigger");
    auto* trigger = triggerObject->AddComponent<StartTrigger>();
    engine::Ref<engine::GameObject> handle(triggerObject);
    // The callback holds a weak handle, so a trigger object that is already gone is skipped while
    // the scene start is still told.
    trigger->startAction.Add([handle] {
        if (auto* object = handle.Get()) engine::Destroy(object);
        if (!SceneStartAction.Empty()) SceneStartAction.Invoke();
    });
}

void AppEventBroadcaster::OnUpdate() {
    // Callbacks handed over from other threads join the per-frame list before it is told.
    ThreadSafeCallbackController::DrainPending();
    if (!UpdateAction.Empty()) UpdateAction.Invoke();
}

void AppEventBroadcaster::OnFocus(bool hasFocus) {
    if (!ApplicationFocusAction.Empty()) ApplicationFocusAction.Invoke(hasFocus);
}

void AppEventBroadcaster::OnPause(bool paused) {
    if (!ApplicationPauseAction.Empty()) ApplicationPauseAction.Invoke(paused);
}

void AppEventBroadcaster::OnQuit() {
    if (!ApplicationQuitAction.Empty()) ApplicationQuitAction.Invoke();
}

}  // namespace Zelk::General
