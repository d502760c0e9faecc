/*
 * Owns the scenes with their objects and carries out loads and unloads. Request and RequestUnload
 * just queue work and return an operation; ProcessLoads later runs the queue, where Load creates
 * the scene under the handle reserved earlier, lets a builder fill it, makes the on-creation calls
 * and then tells the listeners. A Scene is a bare number that Find resolves on each use, which is
 * why a handle to an unloaded scene reads as invalid instead of dangling. The Scene and
 * SceneManager methods forward to the registry of the current engine.
 */
#include "engine/core/SceneRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// "Scenes/Main" gives "Main": the slash is at 6, so the name starts at 7. A path without a slash
// is its own name.
std::string NameOfPath(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

SceneRegistry::SceneRegistry() {
    auto persistent = std::make_unique<SceneData>();
    persistent->handle = nextHandle++;
    persistent->name = "PersistentScene";
    persistent->persistent = true;
    persistentHandle = persistent->handle;
    // Goes into scenes but not into loadedOrder, so a Single load, a lookup by name and the unload
    // loop of DestroyAll pass it over.
    scenes.push_back(std::move(persistent));
    // An untitled scene is active until the first scene loads, so code and tests can place objects.
    activeHandle = CreateScene("").Handle();
}

SceneRegistry::~SceneRegistry() = default;

// The data sits behind a unique_ptr, so the returned pointer survives other scenes coming and
// going and ends with the Unload of this one. Handle 0 stands for no scene.
SceneRegistry::SceneData* SceneRegistry::Find(int handle) {
    if (handle == 0) return nullptr;
    for (auto& scene : scenes)
        if (scene->handle == handle) return scene.get();
    return nullptr;
}

SceneRegistry::SceneData* SceneRegistry::FindByName(const std::string& nameOrPath) {
    for (auto* scene : loadedOrder)
        if (scene->name == nameOrPath || (!scene->path.empty() && scene->path == nameOrPath)) return scene;
    return nullptr;
}

bool SceneRegistry::SetActive(Scene scene) {
    auto* data = Find(scene.Handle());
    if (!data || data->persistent) return false;
    // Changes the active scene without invoking activeSceneChanged; Load does that for its own
    // changes.
    activeHandle = data->handle;
    return true;
}

SceneRegistry::SceneData& SceneRegistry::CreationTarget() {
    // During a build new objects belong to the scene being filled, which in an additive load need
    // not be the active one.
    if (building) return *building;
    if (auto* active = Find(activeHandle)) return *active;
    activeHandle = CreateScene("").Handle();
    return *Find(activeHandle);
}

Scene SceneRegistry::CreateScene(const std::string& name, const std::string& path, int buildIndex,
                                 int handle) {
    auto scene = std::make_unique<SceneData>();
    scene->handle = handle != 0 ? handle : nextHandle++;
    scene->name = name;
    scene->path = path;
    scene->buildIndex = buildIndex;
    loadedOrder.push_back(scene.get());
    scenes.push_back(std::move(scene));
    // Comes after the push, since Find searches scenes. The new scene becomes active if there is
    // no active one left, as when a Single load has just unloaded the old scenes.
    if (!Find(activeHandle)) activeHandle = scenes.back()->handle;
    return Scene(scenes.back()->handle);
}

// Takes ownership and records the slot, which lets Release reach the object without a search. The
// root list is left to the caller.
void SceneRegistry::Adopt(std::unique_ptr<GameObject> object, SceneData& scene) {
    object->sceneHandle = scene.handle;
    object->sceneSlot = scene.objects.size();
    scene.objects.push_back(std::move(object));
}

// Gives up ownership: the object dies with the returned pointer unless it is adopted again. The
// last object fills the gap, so releasing slot 1 of 5 moves the object in slot 4 to slot 1 and
// updates its sceneSlot. Hierarchy order is therefore kept in roots, not in objects.
std::unique_ptr<GameObject> SceneRegistry::Release(GameObject& object) {
    auto* scene = Find(object.sceneHandle);
    if (!scene) return nullptr;
    std::size_t slot = object.sceneSlot;
    std::unique_ptr<GameObject> released = std::move(scene->objects[slot]);
    if (slot + 1 != scene->objects.size()) {
        scene->objects[slot] = std::move(scene->objects.back());
        scene->objects[slot]->sceneSlot = slot;
    }
    scene->objects.pop_back();
    return released;
}

void SceneRegistry::AddRoot(GameObject& object, SceneData& scene, int index) {
    if (index < 0 || index >= static_cast<int>(scene.roots.size()))
        scene.roots.push_back(&object);
    else
        scene.roots.insert(scene.roots.begin() + index, &object);
}

void SceneRegistry::RemoveRoot(GameObject& object) {
    if (auto* scene = Find(object.sceneHandle)) std::erase(scene->roots, &object);
}

void SceneRegistry::MoveToScene(GameObject& object, SceneData& scene) {
    if (object.sceneHandle == scene.handle) return;
    Transform::NoteChange();
    bool isRoot = object.GetTransform().Parent() == nullptr;
    // Must come before Adopt, which overwrites the sceneHandle that RemoveRoot uses to find the
    // old scene.
    if (isRoot) RemoveRoot(object);
    auto released = Release(object);
    if (!released) return;
    Adopt(std::move(released), scene);
    if (isRoot) AddRoot(object, scene);
    // Parent links stay as they are. Children are not roots, so the recursion moves their
    // ownership without touching the root lists.
    for (Transform* child : object.GetTransform().Children()) MoveToScene(child->Owner(), scene);
}

// The first entry that matches by path or by file name wins: with "Levels/Main" listed before
// "Main", asking for "Main" gives 0.
int SceneRegistry::BuildIndexOf(const std::string& nameOrPath) const {
    for (std::size_t i = 0; i < buildList.size(); ++i)
        if (buildList[i] == nameOrPath || NameOfPath(buildList[i]) == nameOrPath) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AsyncOperation> SceneRegistry::Request(int buildIndex, const std::string& nameOrPath,
                                                       LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    if (buildIndex < 0) buildIndex = BuildIndexOf(nameOrPath);
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList.size())) {
        Log::Error("Scene '{}' couldn't be loaded because it is not in the build list",
                   nameOrPath.empty() ? std::to_string(buildIndex) : nameOrPath);
        // The operation comes back already done and failed, holding an invalid scene;
        // CompletedAction isn't invoked for it.
        operation->failed = true;
        operation->done = true;
        return operation;
    }
    // The handle is known at once, as the load's result; the scene itself exists at the end of the frame.
    operation->scene = Scene(nextHandle++);
    requests.push_back({buildIndex, mode, false, 0, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneRegistry::RequestUnload(Scene scene) {
    auto operation = std::make_shared<AsyncOperation>();
    auto* data = Find(scene.Handle());
    if (!data || data->persistent) {
        operation->failed = true;
        operation->done = true;
        return operation;
    }
    requests.push_back({-1, LoadSceneMode::Additive, true, scene.Handle(), operation});
    return operation;
}

void SceneRegistry::ProcessLoads() {
    // Loads asked for while these run (in scene callbacks) wait for the next end of frame.
    std::vector<LoadRequest> batch;
    std::vector<LoadRequest> waiting;
    // The flag is read here once per pass, so clearing allowSceneActivation holds back an unload
    // as well as a load.
    for (auto& request : requests)
        (request.operation->allowSceneActivation ? batch : waiting).push_back(request);
    requests = std::move(waiting);
    for (auto& request : batch) {
        if (request.unload) {
            // The scene may be gone by now, for instance through a Single load earlier in the
            // batch; the operation still completes.
            if (auto* scene = Find(request.unloadHandle)) Unload(*scene);
        } else {
            Load(request);
        }
        request.operation->done = true;
        request.operation->CompletedAction.Invoke(*request.operation);
    }
}

// Works in passes: first the roots are notified, then they are marked destroyed, and the memory
// goes last with objects. Refs are used because a callback may destroy another root, whose Ref
// then reads as empty and is skipped.
void SceneRegistry::DestroyRootsNow(SceneData& scene) {
    std::vector<Ref<GameObject>> roots(scene.roots.begin(), scene.roots.end());
    for (auto& root : roots)
        if (root) Lifecycle::NotifyDestroy(*root);
    for (auto& root : roots) {
        if (!root) continue;
        Lifecycle::MarkDestroyed(*root);
    }
    scene.roots.clear();
    scene.objects.clear();
}

void SceneRegistry::Unload(SceneData& scene) {
    // Copied out because scene is freed before the callback, whose listeners get a handle that
    // already reads as invalid.
    Scene handle(scene.handle);
    DestroyRootsNow(scene);
    std::erase(loadedOrder, &scene);
    // The oldest scene left takes over as active. This one was taken out of loadedOrder first, so
    // it can't be its own successor.
    if (activeHandle == scene.handle) activeHandle = loadedOrder.empty() ? 0 : loadedOrder.front()->handle;
    std::erase_if(scenes, [&](const auto& owned) { return owned.get() == &scene; });
    sceneUnloaded.Invoke(handle);
}

void SceneRegistry::Load(const LoadRequest& request) {
    const std::string& path = buildList[request.buildIndex];
    // Read before the unloads below, which change activeHandle.
    Scene previous(activeHandle);

    if (request.mode == LoadSceneMode::Single) {
        std::vector<SceneData*> old = loadedOrder;
        for (auto* scene : old) Unload(*scene);
    }

    Scene created =
        CreateScene(NameOfPath(path), path, request.buildIndex, request.operation->scene.Handle());
    SceneData* target = Find(created.Handle());
    Lifecycle::Suspend();
    building = target;
    bool built = false;
    try {
        // A builder registered in code wins over the scene source for the same path.
        auto code = codeBuilt.find(path);
        if (code != codeBuilt.end())
            built = code->second(path);
        else if (source)
            built = source(path);
        else
            Log::Error("No scene source is set; scene '{}' stays empty", path);
    } catch (const std::exception& error) {
        // After such a failure built stays false and the code below still runs: building is
        // cleared, Resume is called, and the partly filled scene is kept and announced.
        Log::Error("Scene '{}' failed to build: {}", path, error.what());
    }
    building = nullptr;
    Lifecycle::Resume();
    if (!built) Log::Error("Scene '{}' could not be built completely", path);

    if (request.mode == LoadSceneMode::Single || !Find(activeHandle)) activeHandle = created.Handle();
    // On-creation calls for the whole scene, in hierarchy order, before anyone hears of it.
    std::vector<Ref<GameObject>> roots(target->roots.begin(), target->roots.end());
    for (auto& root : roots) {
        if (!root) continue;
        root->RefreshActiveInHierarchyQuiet();
        Lifecycle::Reconcile(*root);
    }
    // After a Single load previous names an unloaded scene: it still compares, but reads as
    // invalid. An additive load usually skips this call, as it leaves an existing active scene
    // alone.
    if (Scene(activeHandle) != previous) activeSceneChanged.Invoke(previous, Scene(activeHandle));
    sceneLoaded.Invoke(created, request.mode);
}

// Queued requests are dropped without being marked done. The persistent scene goes last, so its
// objects are still there while the other scenes are torn down; it loses its objects but stays
// registered.
void SceneRegistry::DestroyAll() {
    requests.clear();
    std::vector<SceneData*> old = loadedOrder;
    for (auto* scene : old) Unload(*scene);
    if (auto* persistent = Find(persistentHandle)) DestroyRootsNow(*persistent);
    activeHandle = 0;
}

// ---- Scene handle ----

namespace {
// Yields null when there is no current engine too, so a Scene can be queried at that time and
// simply reads as invalid.
SceneRegistry::SceneData* Data(int handle) {
    auto* engine = Engine::TryCurrent();
    return engine ? engine->Scenes().Find(handle) : nullptr;
}
}  // namespace

bool Scene::IsValid() const {
    return Data(handle) != nullptr;
}
std::string Scene::Name() const {
    auto* data = Data(handle);
    return data ? data->name : std::string();
}
std::string Scene::Path() const {
    auto* data = Data(handle);
    return data ? data->path : std::string();
}
int Scene::BuildIndex() const {
    auto* data = Data(handle);
    return data ? data->buildIndex : -1;
}
bool Scene::IsPersistent() const {
    auto* data = Data(handle);
    return data && data->persistent;
}
std::size_t Scene::RootCount() const {
    auto* data = Data(handle);
    return data ? data->roots.size() : 0;
}
std::vector<GameObject*> Scene::RootObjects() const {
    auto* data = Data(handle);
    return data ? data->roots : std::vector<GameObject*>{};
}

// ---- SceneManager facade ----

namespace {
SceneRegistry& Registry() {
    return Engine::Current().Scenes();
}
}  // namespace

Scene SceneManager::ActiveScene() {
    return Registry().Active();
}
bool SceneManager::SetActiveScene(Scene scene) {
    return Registry().SetActive(scene);
}
Scene SceneManager::PersistentScene() {
    return Registry().Persistent();
}
int SceneManager::SceneCount() {
    return static_cast<int>(Registry().LoadedScenes().size());
}
Scene SceneManager::GetSceneAt(int index) {
    const auto& loaded = Registry().LoadedScenes();
    if (index < 0 || index >= static_cast<int>(loaded.size())) return Scene();
    return Scene(loaded[index]->handle);
}
Scene SceneManager::GetSceneByName(const std::string& nameOrPath) {
    auto* data = Registry().FindByName(nameOrPath);
    return data ? Scene(data->handle) : Scene();
}

void SceneManager::SetBuildList(std::vector<std::string> scenePaths) {
    Registry().buildList = std::move(scenePaths);
}
const std::vector<std::string>& SceneManager::BuildList() {
    return Registry().buildList;
}
int SceneManager::BuildIndexOf(const std::string& nameOrPath) {
    return Registry().BuildIndexOf(nameOrPath);
}
void SceneManager::SetSceneSource(std::function<bool(const std::string&)> source) {
    Registry().source = std::move(source);
}
void SceneManager::RegisterScene(const std::string& path, SceneBuilder builder) {
    auto& registry = Registry();
    registry.codeBuilt[path] = std::move(builder);
    // Registering a path again replaces its builder but keeps its place in the list, so build
    // indices don't shift.
    if (std::find(registry.buildList.begin(), registry.buildList.end(), path) == registry.buildList.end())
        registry.buildList.push_back(path);
}

void SceneManager::LoadScene(const std::string& nameOrPath, LoadSceneMode mode) {
    Registry().Request(-1, nameOrPath, mode);
}
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    Registry().Request(buildIndex, "", mode);
}
Scene SceneManager::LoadScene(const std::string& nameOrPath, LoadSceneParameters parameters) {
    // This is the handle reserved by Request: invalid until the load has run, and for good if the
    // request was refused.
    return Registry().Request(-1, nameOrPath, parameters.loadSceneMode)->scene;
}
Scene SceneManager::LoadScene(int buildIndex, LoadSceneParameters parameters) {
    return Registry().Request(buildIndex, "", parameters.loadSceneMode)->scene;
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& nameOrPath,
                                                             LoadSceneMode mode) {
    return Registry().Request(-1, nameOrPath, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Registry().Request(buildIndex, "", mode);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& nameOrPath,
                                                             LoadSceneParameters parameters) {
    return Registry().Request(-1, nameOrPath, parameters.loadSceneMode);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneParameters parameters) {
    return Registry().Request(buildIndex, "", parameters.loadSceneMode);
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    return Registry().RequestUnload(scene);
}
Scene SceneManager::CreateScene(const std::string& name) {
    // Unlike a load, this takes effect at once and doesn't invoke sceneLoaded.
    return Registry().CreateScene(name);
}

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene scene) {
    if (!object) return;
    auto& registry = Registry();
    auto* data = registry.Find(scene.Handle());
    if (!data) return;
    // A child moved on its own would end up in another scene than its parent; MoveToScene itself
    // doesn't check this.
    if (object->GetTransform().Parent()) {
        Log::Warning("Only root objects can move to another scene ({})", object->Name());
        return;
    }
    registry.MoveToScene(*object, *data);
}

CallbackList<Scene, Scene>& SceneManager::ActiveSceneChangedAction() {
    return Registry().activeSceneChanged;
}
CallbackList<Scene, LoadSceneMode>& SceneManager::SceneLoadedAction() {
    return Registry().sceneLoaded;
}
CallbackList<Scene>& SceneManager::SceneUnloadedAction() {
    return Registry().sceneUnloaded;
}

}  // namespace engine
