/*
 * Runs the frame loop and owns what it drives: the clock, the routines, the scenes and the engine
 * systems. Step advances the clock and then runs a fixed table of stages, announcing each one
 * before it runs. Components sit in one update list, while starts, destroys and platform events
 * are queued and handled at set points, so callbacks can ask for them at any moment. The static
 * Time and Application calls read whichever engine is current, and throw when there is none. The
 * static reset registry and the callback token counter belong to the process, not to an engine.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/StaticReset.h"

namespace engine {

namespace {
// The engine that Engine::Current returns. Construction, destruction and Step each change it, and
// an engine remembers the one it replaced.
Engine* current = nullptr;
// Has to equal the initial value of Component::updateSlot, since it marks a component that is not
// in the update list.
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
}  // namespace

Engine::Engine(EngineSettings settings) : settings(std::move(settings)), previous(current) {
    // Set before the parts below are built, so that code run by their constructors can already
    // look up the current engine.
    current = this;
    // The parameter hides the member and has been moved from, so the settings are read through
    // this.
    time.fixedDeltaTime = this->settings.fixedDeltaTime;
    time.maximumDeltaTime = this->settings.maximumDeltaTime;
    routines = std::make_unique<RoutineScheduler>();
    scenes = std::make_unique<SceneRegistry>();
    systems = MakeEngineSystems(*this);
    // These pointers are borrowed from systems for quick access and are not owned here.
    physics = &systems->Physics();
    animation = &systems->Animation();
    ui = &systems->Ui();
    audio = &systems->Audio();
    renderables = &systems->Renderables();
    navigation = &systems->Navigation();
}

Engine::~Engine() {
    // Scene objects see their last calls while the engine they belong to is still current.
    Engine* outer = current;
    current = this;
    // Routines stop first, so none is still waiting while the objects are torn down.
    routines->StopAll();
    scenes->DestroyAll();
    pendingStarts.clear();
    // The objects told the systems they were leaving as they went; the systems go before the scene
    // record they listen to.
    systems.reset();
    scenes.reset();
    routines.reset();
    // If this engine was the current one, the engine it replaced comes back; if another was
    // current, that one stays.
    current = outer == this ? previous : outer;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("No engine is running");
    return *current;
}

Engine* Engine::TryCurrent() {
    return current;
}

void Engine::PostFocus(bool value) {
    platformEvents.push_back({PlatformEvent::Focus, value});
}
void Engine::PostPause(bool value) {
    platformEvents.push_back({PlatformEvent::Pause, value});
}
void Engine::PostQuit() {
    platformEvents.push_back({PlatformEvent::Quit, true});
}

// Calls the function on each component that has started and is enabled. It walks by index because
// a callback may register components and reallocate the list. A component removed during the pass
// leaves a null slot, so the later indexes do not shift.
template <class F>
void Engine::ForEachUpdatable(const char* call, F&& function) {
    // Components registered during the pass have not started yet, so the size read once is enough.
    std::size_t count = updateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = updateList[i];
        if (!component || !component->started || !component->enableNotified) continue;
        Guard(*component, call, [&] { function(*component); });
    }
}

void Engine::DeliverPlatformEvents() {
    // The queue is taken whole, so an event posted by a handler waits for the next delivery.
    auto events = std::move(platformEvents);
    platformEvents.clear();
    for (const auto& event : events) {
        switch (event.kind) {
            case PlatformEvent::Focus:
                // The flag changes before the callbacks, so a handler that asks HasFocus already
                // sees the new value.
                hasFocus = event.value;
                ForEachUpdatableCreated("OnFocus", [&](Component& c) { c.OnFocus(event.value); });
                FocusAction.Invoke(event.value);
                break;
            case PlatformEvent::Pause:
                paused = event.value;
                ForEachUpdatableCreated("OnPause", [&](Component& c) { c.OnPause(event.value); });
                PauseAction.Invoke(event.value);
                break;
            case PlatformEvent::Quit:
                ForEachUpdatableCreated("OnQuit", [&](Component& c) { c.OnQuit(); });
                QuitAction.Invoke();
                // Set after the handlers have run; the current frame still goes through its
                // remaining stages.
                quitRequested = true;
                break;
        }
    }
}

// Unlike ForEachUpdatable this does not require started, so a component can get OnFocus, OnPause
// or OnQuit before its OnStart.
template <class F>
void Engine::ForEachUpdatableCreated(const char* call, F&& function) {
    std::size_t count = updateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = updateList[i];
        if (!component || !component->enableNotified) continue;
        Guard(*component, call, [&] { function(*component); });
    }
}

void Engine::FlushStarts() {
    if (pendingStarts.empty()) return;
    // Starts queued from inside OnStart go into the emptied queue and wait for the next flush.
    auto batch = std::move(pendingStarts);
    pendingStarts.clear();
    for (auto& handle : batch) {
        Component* component = handle.Get();
        // The handle is empty if the component was destroyed while it waited. The started check
        // makes a second queue entry harmless.
        if (!component || component->started || component->destroyNotified) continue;
        if (!component->enableNotified) {
            // Not enabled yet: it starts before its first frame call once it is.
            component->startQueued = false;
            continue;
        }
        // Set before the call, so OnStart is not run again even if it throws.
        component->started = true;
        Guard(*component, "OnStart", [&] { component->OnStart(); });
    }
}

// Makes this engine current for the length of the frame and then restores the one before it, so
// several engines can be stepped in turn. The drawer is borrowed and is dropped at the end of the
// call.
void Engine::Step(double realDeltaSeconds, IFrameDrawer* drawer) {
    // One frame, in this order; the object model in ARCHITECTURE.md names the same order.
    static constexpr struct {
        FrameStage stage;
        void (Engine::*run)();
    } kFrame[] = {
        {FrameStage::PlatformEvents, &Engine::PlatformEventsStage},
        {FrameStage::PointerEvents, &Engine::PointerEventsStage},
        {FrameStage::FixedSteps, &Engine::FixedStepsStage},
        {FrameStage::Update, &Engine::UpdateStage},
        {FrameStage::Routines, &Engine::RoutinesStage},
        {FrameStage::Animators, &Engine::AnimatorsStage},
        {FrameStage::LateUpdate, &Engine::LateUpdateStage},
        {FrameStage::UiLayout, &Engine::UiLayoutStage},
        {FrameStage::Audio, &Engine::AudioStage},
        {FrameStage::EndOfFrame, &Engine::EndOfFrameStage},
        {FrameStage::Drawing, &Engine::DrawingStage},
        {FrameStage::SceneLoad, &Engine::SceneLoadStage},
    };

    Engine* outer = current;
    current = this;
    frameDrawer = drawer;
    time.frameCount++;
    // A negative delta counts as 0, so unscaled time never runs backwards.
    realDeltaSeconds = std::max(0.0, realDeltaSeconds);
    time.unscaledDeltaTime = realDeltaSeconds;
    time.unscaledTime += realDeltaSeconds;
    // The cap comes before the scale, and unscaled time ignores both. With a maximum of 0.1 and a
    // scale of 0.5, a 2 second hitch moves scaled time by 0.05 and unscaled time by 2.
    time.deltaTime = std::min(realDeltaSeconds, time.maximumDeltaTime) * time.timeScale;
    time.time += time.deltaTime;

    for (const auto& entry : kFrame) {
        Announce(entry.stage);
        (this->*entry.run)();
    }
    frameDrawer = nullptr;
    current = outer;
}

void Engine::Announce(FrameStage stage) {
    StageAction.Invoke(stage);
}

void Engine::PlatformEventsStage() {
    DeliverPlatformEvents();
    // Starting here lets components created since the last flush take part in this frame's fixed
    // steps.
    FlushStarts();
}

void Engine::PointerEventsStage() {
    systems->DispatchPointerEvents();
}

// Turns the variable frame time into whole fixed steps and carries the rest over. With a step of
// 0.02, an accumulator of 0.05 runs two steps and leaves about 0.01. FixedUpdate and Physics are
// announced here once per step, inside the FixedSteps stage.
void Engine::FixedStepsStage() {
    time.fixedAccumulator += time.deltaTime;
    int steps = 0;
    while (time.fixedDeltaTime > 0 && time.fixedAccumulator >= time.fixedDeltaTime) {
        // At the step limit the backlog is cut to less than one step, so a slow frame does not
        // pile up work for later ones.
        if (steps == settings.maxFixedStepsPerFrame) {
            time.fixedAccumulator = std::fmod(time.fixedAccumulator, time.fixedDeltaTime);
            break;
        }
        // While this is set, Time::DeltaTime and Time::TimeSinceStart report the fixed clock.
        time.inFixedStep = true;
        time.fixedTime += time.fixedDeltaTime;
        Announce(FrameStage::FixedUpdate);
        ForEachUpdatable("OnFixedUpdate", [](Component& c) { c.OnFixedUpdate(); });
        Announce(FrameStage::Physics);
        systems->StepPhysics(time.fixedDeltaTime);
        time.inFixedStep = false;
        time.fixedAccumulator -= time.fixedDeltaTime;
        ++steps;
        // Components created during this step start now, in time for the next step's
        // OnFixedUpdate.
        FlushStarts();
    }
}

void Engine::UpdateStage() {
    // Picks up starts queued since the last flush, for example by pointer events.
    FlushStarts();
    ForEachUpdatable("OnUpdate", [](Component& c) { c.OnUpdate(); });
}

void Engine::RoutinesStage() {
    routines->Tick();
}

void Engine::AnimatorsStage() {
    systems->StepAnimators();
}

void Engine::LateUpdateStage() {
    // A component created during OnUpdate starts here and gets OnLateUpdate this frame, before its
    // first OnUpdate in the next one.
    FlushStarts();
    ForEachUpdatable("OnLateUpdate", [](Component& c) { c.OnLateUpdate(); });
}

void Engine::UiLayoutStage() {
    systems->LayOutUi();
}

void Engine::AudioStage() {
    systems->StepAudio();
}

void Engine::EndOfFrameStage() {
    ProcessDestroys();
}

void Engine::DrawingStage() {
    if (frameDrawer) frameDrawer->DrawFrame();
}

void Engine::SceneLoadStage() {
    scenes->ProcessLoads();
    // What the unloaded scenes' last calls and the loaded ones' first calls asked to destroy goes now,
    // before the next frame.
    ProcessDestroys();
    // Slots move only here and in FinishFrame, outside the passes over the update list.
    CompactUpdateList();
}

// Handles queued destroys and scene loads without running a frame: no time passes and no stage is
// announced.
void Engine::FinishFrame() {
    ProcessDestroys();
    scenes->ProcessLoads();
    ProcessDestroys();
    CompactUpdateList();
}

// Empties both destroy queues, single components before whole objects. Last calls run before
// memory is freed, and the handles skip anything that an earlier entry has already freed.
void Engine::ProcessDestroys() {
    // Destroys asked for inside when-destroyed calls are handled in the same pass.
    while (!pendingObjectDestroys.empty() || !pendingComponentDestroys.empty()) {
        auto components = std::move(pendingComponentDestroys);
        pendingComponentDestroys.clear();
        for (auto& handle : components) {
            Component* component = handle.Get();
            if (!component) continue;
            Lifecycle::NotifyDestroy(*component);
            // Taken now because the erase below frees the component.
            GameObject& owner = component->GetGameObject();
            // Clears the update slot first, so the list never holds a pointer to a freed
            // component.
            UnregisterForUpdates(component);
            component->MarkDestroyed();
            std::erase_if(owner.components,
                          [component](const auto& owned) { return owned.get() == component; });
            owner.NoteTreeChange();
        }
        auto objects = std::move(pendingObjectDestroys);
        pendingObjectDestroys.clear();
        // Every object in the batch gets its last calls before the next loop frees any of them, so
        // those calls can still reach the others.
        for (auto& handle : objects) {
            GameObject* object = handle.Get();
            if (!object) continue;
            Lifecycle::NotifyDestroy(*object);
        }
        for (auto& handle : objects) {
            // Looked up again because an object may have been freed with its parent earlier in
            // this loop.
            GameObject* object = handle.Get();
            if (!object) continue;
            Transform& transform = object->GetTransform();
            if (transform.Parent()) {
                transform.Parent()->Owner().NoteTreeChange();
                transform.Parent()->DetachChild(&transform);
            } else {
                scenes->RemoveRoot(*object);
            }
            Lifecycle::MarkDestroyed(*object);
            // The subtree's objects are freed by their scene, leaves first.
            std::vector<GameObject*> subtree;
            std::vector<GameObject*> stack{object};
            while (!stack.empty()) {
                GameObject* at = stack.back();
                stack.pop_back();
                subtree.push_back(at);
                for (Transform* child : at->GetTransform().Children()) stack.push_back(&child->Owner());
            }
            // Parents were added before their children, so walking backwards frees children first.
            // For A with children B and C the list is A, C, B and the order of release is B, C, A.
            for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) scenes->Release(**it).reset();
        }
    }
}

void Engine::RegisterForUpdates(Component* component) {
    // Registering twice has no effect, so a component holds at most one slot.
    if (component->updateSlot != kNoSlot) return;
    component->updateSlot = updateList.size();
    updateList.push_back(component);
}

void Engine::UnregisterForUpdates(Component* component) {
    if (component->updateSlot == kNoSlot) return;
    // Leaves a hole instead of erasing, because this can run in the middle of a pass;
    // CompactUpdateList closes it later.
    updateList[component->updateSlot] = nullptr;
    component->updateSlot = kNoSlot;
    ++freedSlots;
}

void Engine::CompactUpdateList() {
    // Keeps creation order; cheap when nothing was destroyed.
    if (freedSlots == 0) return;
    std::size_t write = 0;
    for (std::size_t read = 0; read < updateList.size(); ++read) {
        Component* component = updateList[read];
        if (!component) continue;
        // The stored slot has to follow the move, or a later unregister would clear another
        // component's entry. From A, null, B the list becomes A, B and B's slot goes from 2 to 1.
        component->updateSlot = write;
        updateList[write++] = component;
    }
    updateList.resize(write);
    freedSlots = 0;
}

std::size_t Engine::LiveComponentCount() const {
    return updateList.size() - freedSlots;
}

void Engine::QueueStart(Component* component) {
    pendingStarts.emplace_back(component);
}

void Engine::QueueDestroy(GameObject* object) {
    // The flag shows at once, but the object stays alive until ProcessDestroys reaches it.
    object->pendingDestroy = true;
    pendingObjectDestroys.emplace_back(object);
}

void Engine::QueueDestroy(Component* component) {
    component->pendingDestroy = true;
    pendingComponentDestroys.emplace_back(component);
}

RoutineHandle Engine::StartRoutine(Routine routine, Component* owner) {
    return routines->Start(std::move(routine), owner);
}

void Engine::StopRoutine(RoutineHandle handle) {
    routines->Stop(handle);
}

// ---- Time ----

namespace {
TimeState& T() {
    return Engine::Current().GetTime();
}
}  // namespace

float Time::DeltaTime() {
    return static_cast<float>(T().inFixedStep ? T().fixedDeltaTime : T().deltaTime);
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(T().unscaledDeltaTime);
}
float Time::FixedDeltaTime() {
    return static_cast<float>(T().fixedDeltaTime);
}
void Time::SetFixedDeltaTime(float seconds) {
    // The lower bound keeps a zero or negative step out of the fixed step loop.
    T().fixedDeltaTime = std::max(0.0001f, seconds);
}
float Time::TimeScale() {
    return static_cast<float>(T().timeScale);
}
void Time::SetTimeScale(float scale) {
    // At scale 0 deltaTime is 0, so scaled time and the fixed steps stand still while unscaled
    // time goes on.
    T().timeScale = std::max(0.0f, scale);
}
float Time::TimeSinceStart() {
    return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time);
}
double Time::TimeSinceStartAsDouble() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
float Time::UnscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
double Time::UnscaledTimeAsDouble() {
    return T().unscaledTime;
}
float Time::MaximumDeltaTime() {
    return static_cast<float>(T().maximumDeltaTime);
}
void Time::SetMaximumDeltaTime(float seconds) {
    T().maximumDeltaTime = std::max(0.0f, seconds);
}
std::int64_t Time::FrameCount() {
    return T().frameCount;
}
bool Time::InFixedStep() {
    return T().inFixedStep;
}

// ---- Application ----

PlatformKind Application::Platform() {
    return Engine::Current().Settings().platform;
}
bool Application::IsDevelopment() {
    return Engine::Current().Settings().development;
}
bool Application::IsFocused() {
    return Engine::Current().HasFocus();
}
void Application::Quit() {
    // Only queues the request; OnQuit and QuitAction run at the next platform events stage.
    Engine::Current().PostQuit();
}
const std::filesystem::path& Application::ResourcesPath() {
    return Engine::Current().Settings().resourcesPath;
}
const std::filesystem::path& Application::PersistentDataPath() {
    return Engine::Current().Settings().persistentDataPath;
}

// ---- Frame stages ----

std::string_view FrameStageName(FrameStage stage) {
    switch (stage) {
        case FrameStage::PlatformEvents:
            return "platform events";
        case FrameStage::PointerEvents:
            return "pointer events";
        case FrameStage::FixedSteps:
            return "fixed steps";
        case FrameStage::FixedUpdate:
            return "fixed update";
        case FrameStage::Physics:
            return "physics";
        case FrameStage::Update:
            return "update";
        case FrameStage::Routines:
            return "routines";
        case FrameStage::Animators:
            return "animators";
        case FrameStage::LateUpdate:
            return "late update";
        case FrameStage::UiLayout:
            return "UI layout";
        case FrameStage::Audio:
            return "audio";
        case FrameStage::EndOfFrame:
            return "end of frame";
        case FrameStage::Drawing:
            return "drawing";
        case FrameStage::SceneLoad:
            return "scene load";
    }
    // Reached only for a value outside the enumerators. With no default case, compilers can warn
    // when a new stage is left out.
    return "unknown stage";
}

// ---- Static resets ----

namespace {
struct ResetEntry {
    std::string name;
    std::function<void()> reset;
};
// A function-local static is built on first use, so static initialisers in other source files can
// register in whatever order they run.
std::vector<ResetEntry>& Resets() {
    static std::vector<ResetEntry> resets;
    return resets;
}
}  // namespace

void StaticResets::Register(const std::string& name, std::function<void()> reset) {
    // Registering a name again replaces its function and keeps its place in the order.
    for (auto& entry : Resets()) {
        if (entry.name == name) {
            entry.reset = std::move(reset);
            return;
        }
    }
    Resets().push_back({name, std::move(reset)});
}

void StaticResets::RunAll() {
    // Runs in registration order. A reset must not register a new name, because growing the vector
    // would invalidate this loop.
    for (auto& entry : Resets()) entry.reset();
}

std::size_t StaticResets::Count() {
    return Resets().size();
}

namespace detail {
std::uint64_t NextCallbackToken() {
    // Starts at 1 because 0 never names a subscription. All callback lists share this counter, so
    // a token from one list matches nothing in another. It is not atomic, so callbacks should be
    // added from one thread at a time.
    static std::uint64_t next = 1;
    return next++;
}
}  // namespace detail

}  // namespace engine
