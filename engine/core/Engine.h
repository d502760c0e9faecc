#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/EngineSystems.h"
#include "engine/core/FrameStage.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;
class SceneRegistry;
class RoutineScheduler;

enum class PlatformKind { Desktop, Android, IPhone };

struct EngineSettings {
    PlatformKind platform = PlatformKind::Desktop;
    bool development = false;  // the authoring build: developer checks and messages are on
    std::filesystem::path resourcesPath;
    std::filesystem::path persistentDataPath;
    double fixedDeltaTime = 0.02;         // seconds; 50 steps a second
    int maxFixedStepsPerFrame = 8;        // a slow frame drops fixed steps beyond this
    double maximumDeltaTime = 1.0 / 3.0;  // seconds of scaled time one frame may advance
};

// One running engine: the scenes, the frame, time, frame routines, platform events and the systems it
// owns (physics, animation, UI, audio, the render and navigation registries). Exactly one is current at
// a time; the static facades (Time, SceneManager, Application, Physics) read it.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // One frame, its stages in the order of FrameStage: platform events, pointer events, fixed steps
    // (each: fixed-step calls, then physics and its contacts), every-frame calls, frame routines,
    // animators, after-every-frame calls, UI layout, audio, pending destroys, drawing (with the drawer
    // the host gave for this frame; without one nothing is drawn), then pending scene loads.
    void Step(double realDeltaSeconds, IFrameDrawer* drawer = nullptr);
    // Applies the work deferred to the end of the frame now: destroys, then scene loads (used before
    // the first frame).
    void FinishFrame();

    // Platform events, delivered at the start of the next frame before its updates.
    void PostFocus(bool hasFocus);
    void PostPause(bool paused);
    void PostQuit();
    bool HasFocus() const { return hasFocus; }
    bool IsPaused() const { return paused; }
    bool QuitRequested() const { return quitRequested; }
    void RequestQuit() { quitRequested = true; }

    // The platform event list, for code that is not a scene component. Told after the components.
    CallbackList<bool> FocusAction;
    CallbackList<bool> PauseAction;
    CallbackList<> QuitAction;
    // Told as each stage of a frame begins, for whoever watches the frame (a profiler, the frame-order
    // test). The engine's systems are not on it: the frame calls each at its stage.
    CallbackList<FrameStage> StageAction;

    PhysicsSystem& Physics() { return *physics; }
    AnimationSystem& Animation() { return *animation; }
    UiSystem& Ui() { return *ui; }
    AudioSystem& Audio() { return *audio; }
    RenderRegistry& Renderables() { return *renderables; }
    NavRegistry& Navigation() { return *navigation; }

    const EngineSettings& Settings() const { return settings; }
    TimeState& GetTime() { return time; }
    SceneRegistry& Scenes() { return *scenes; }
    RoutineScheduler& Routines() { return *routines; }

    RoutineHandle StartRoutine(Routine routine, Component* owner = nullptr);
    void StopRoutine(RoutineHandle handle);

    // Runs one lifecycle call of a component, catching and logging anything it throws.
    template <class F>
    static void Guard(const Component& component, const char* call, F&& function);

    // Bookkeeping used by objects and components.
    void RegisterForUpdates(Component* component);
    void UnregisterForUpdates(Component* component);
    void QueueStart(Component* component);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    std::size_t LiveComponentCount() const;

private:
    // The stages, as the frame's table in Step names them.
    void PlatformEventsStage();
    void PointerEventsStage();
    void FixedStepsStage();
    void UpdateStage();
    void RoutinesStage();
    void AnimatorsStage();
    void LateUpdateStage();
    void UiLayoutStage();
    void AudioStage();
    void EndOfFrameStage();
    void DrawingStage();
    void SceneLoadStage();
    void Announce(FrameStage stage);

    void DeliverPlatformEvents();
    void FlushStarts();
    template <class F>
    void ForEachUpdatable(const char* call, F&& function);
    template <class F>
    void ForEachUpdatableCreated(const char* call, F&& function);
    void ProcessDestroys();
    void CompactUpdateList();

    EngineSettings settings;
    TimeState time;
    std::unique_ptr<SceneRegistry> scenes;
    std::unique_ptr<RoutineScheduler> routines;
    std::unique_ptr<IEngineSystems> systems;
    // The systems' own objects, looked up once so the accessors above cost no call.
    PhysicsSystem* physics = nullptr;
    AnimationSystem* animation = nullptr;
    UiSystem* ui = nullptr;
    AudioSystem* audio = nullptr;
    RenderRegistry* renderables = nullptr;
    NavRegistry* navigation = nullptr;
    IFrameDrawer* frameDrawer = nullptr;  // the drawer of the frame being stepped
    std::vector<Component*> updateList;
    std::size_t freedSlots = 0;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<GameObject>> pendingObjectDestroys;
    std::vector<Ref<Component>> pendingComponentDestroys;

    struct PlatformEvent {
        enum Kind { Focus, Pause, Quit } kind;
        bool value;
    };
    std::vector<PlatformEvent> platformEvents;
    bool hasFocus = true;
    bool paused = false;
    bool quitRequested = false;
    Engine* previous = nullptr;
};

// Facts about the running program.
class Application {
public:
    static PlatformKind Platform();
    static bool IsDevelopment();  // the authoring build (editor checks read this)
    static bool IsFocused();
    static void Quit();
    static const std::filesystem::path& ResourcesPath();
    static const std::filesystem::path& PersistentDataPath();
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
template <class F>
void Engine::Guard(const Component& component, const char* call, F&& function) {
    try {
        function();
    } catch (const std::exception& error) {
        Log::Error("Exception in {} of {} ({}): {}", call, component.DisplayName(),
                   SimpleTypeName(typeid(component)), error.what());
    } catch (...) {
        Log::Error("Unknown exception in {} of {} ({})", call, component.DisplayName(),
                   SimpleTypeName(typeid(component)));
    }
}
}  // namespace engine
