#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace Zelk::General {

// Turns the app's life (every frame, focus, pause, quit, the first frame of each loaded scene) into
// class-wide callback lists for code that is not a scene component. Its carrier object is created
// once the first valid scene has loaded and is kept across scene loads.
class AppEventBroadcaster : public engine::Behaviour {
public:
    static inline engine::CallbackList<> SceneStartAction;
    static inline engine::CallbackList<bool> ApplicationPauseAction;
    static inline engine::CallbackList<> ApplicationQuitAction;
    static inline engine::CallbackList<> UpdateAction;
    static inline engine::CallbackList<bool> ApplicationFocusAction;

    // Told before the trigger's first frame; reports that a newly loaded scene has started.
    class StartTrigger : public engine::Behaviour {
    public:
        engine::CallbackList<> startAction;

    protected:
        void OnStart() override { startAction.Invoke(); }
    };

    // Load-time initializer.
    static void Initialize();
    static void Reset();

protected:
    void OnUpdate() override;
    void OnFocus(bool hasFocus) override;
    void OnPause(bool paused) override;
    void OnQuit() override;

private:
    static void OnLoadedFirstValidScene();
    static void OnLoadedScene();
};

}  // namespace Zelk::General
