/*
 * Keeps the tree of scene objects and turns changes in it into lifecycle calls on their
 * components. Creating an object, switching it or a component on or off, and adding a component
 * first update flags and tree revisions, then go to Lifecycle::Reconcile, which compares what each
 * component should be with the calls it has already had. While the shared suspend depth is above
 * zero, that last step is left out. Destroy only queues its target; NotifyDestroy makes the final
 * calls and MarkDestroyed takes the components off the engine's update list.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneRegistry.h"

namespace engine {

// ---- GameObject ----

GameObject::GameObject(std::string name) : name(std::move(name)), transform(*this) {}

// Defined here because destroying the owned components needs the complete Component class, which
// is still only declared where the header defines GameObject.
GameObject::~GameObject() = default;

const std::type_info& GameObject::ClassOf(const Component& component) {
    return typeid(component);
}

GameObject* GameObject::Create(std::string name) {
    auto& registry = Engine::Current().Scenes();
    auto& scene = registry.CreationTarget();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* created = object.get();
    registry.Adopt(std::move(object), scene);
    registry.AddRoot(*created, scene);
    // Must follow the placement in a scene: a root with scene handle 0 counts as inactive, and
    // this call is what activates the new object.
    created->RefreshActiveInHierarchy();
    return created;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    if (!parent) return Create(std::move(name));
    auto& registry = Engine::Current().Scenes();
    auto* scene = registry.Find(parent->Owner().sceneHandle);
    if (!scene) scene = &registry.CreationTarget();
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* created = object.get();
    registry.Adopt(std::move(object), *scene);
    created->transform.parent = parent;
    parent->AttachChild(&created->transform, -1);
    // Bumped after the parent link is set, so the walk upwards reaches the new ancestors too.
    created->NoteTreeChange();
    created->layer = parent->Owner().layer;
    created->RefreshActiveInHierarchy();
    return created;
}

void GameObject::SetLayer(int value) {
    if (value < 0 || value > 31) {
        Log::Error("A layer is a number from 0 to 31, not {} (object {})", value, name);
        return;
    }
    if (layer != value) Transform::NoteChange();
    layer = value;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshActiveInHierarchy();
}

// An object is active when its own switch is on and its parent is active; a root needs a scene
// instead. If the result is unchanged the whole subtree is skipped, since nothing below can have
// changed through it. With A over B over C and B switched off, turning A off stops at B, because B
// and C were inactive already.
void GameObject::RefreshActiveInHierarchy() {
    bool parentActive = transform.parent ? transform.parent->owner->activeInHierarchy : sceneHandle != 0;
    bool now = activeSelf && parentActive;
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    NoteTreeChange();
    // The whole subtree gets its new flags before any component is called, so a callback never
    // sees a half-switched tree. The quiet variant makes no calls itself; the single Reconcile
    // below covers the descendants.
    for (Transform* child : transform.children) child->owner->RefreshActiveInHierarchyQuiet();
    if (!Lifecycle::Suspended()) Lifecycle::Reconcile(*this);
}

void GameObject::RefreshActiveInHierarchyQuiet() {
    bool parentActive = transform.parent ? transform.parent->owner->activeInHierarchy : sceneHandle != 0;
    bool now = activeSelf && parentActive;
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    // The ancestors were told by the object whose change this follows.
    ++treeRevision;
    for (Transform* child : transform.children) child->owner->RefreshActiveInHierarchyQuiet();
}

void GameObject::NoteTreeChange() {
    for (Transform* at = &transform; at; at = at->parent) ++at->owner->treeRevision;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    component->owner = this;
    Component* added = component.get();
    // Owned by the object before Reconcile runs, so OnCreate can already find the component
    // through its owner. On an inactive object Reconcile makes no call, and OnCreate waits for
    // activation.
    components.push_back(std::move(component));
    NoteTreeChange();
    if (!Lifecycle::Suspended()) Lifecycle::Reconcile(*added);
    return added;
}

namespace {
template <class Predicate>
std::vector<GameObject*> FindObjects(Predicate predicate, bool firstOnly) {
    // Walks each scene depth first with an explicit stack, pushing in reverse so the first sibling
    // is popped first. Roots A (children a1, a2) and B are visited as A, a1, a2, B. An inactive
    // object is dropped together with everything below it.
    std::vector<GameObject*> found;
    auto& registry = Engine::Current().Scenes();
    std::vector<SceneRegistry::SceneData*> scenes = registry.LoadedScenes();
    if (auto* persistent = registry.Find(registry.Persistent().Handle())) scenes.push_back(persistent);
    for (auto* scene : scenes) {
        std::vector<GameObject*> stack(scene->roots.rbegin(), scene->roots.rend());
        while (!stack.empty()) {
            GameObject* object = stack.back();
            stack.pop_back();
            if (!object->ActiveInHierarchy()) continue;
            if (predicate(*object)) {
                found.push_back(object);
                if (firstOnly) return found;
            }
            const auto& children = object->GetTransform().Children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->Owner());
        }
    }
    return found;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    auto found = FindObjects([name](const GameObject& object) { return object.Name() == name; }, true);
    return found.empty() ? nullptr : found.front();
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto found = FindObjects([tag](const GameObject& object) { return object.CompareTag(tag); }, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> GameObject::FindAllWithTag(std::string_view tag) {
    return FindObjects([tag](const GameObject& object) { return object.CompareTag(tag); }, false);
}

void Destroy(GameObject* object) {
    if (!object || object->IsPendingDestroy() || !object->IsAlive()) return;
    Engine::Current().QueueDestroy(object);
}

void Destroy(Component* component) {
    if (!component || component->IsPendingDestroy() || !component->IsAlive()) return;
    Engine::Current().QueueDestroy(component);
}

void KeepAcrossSceneLoads(GameObject* object) {
    if (!object) return;
    if (object->GetTransform().Parent()) {
        Log::Warning("Only root objects can be kept across scene loads ({})", object->Name());
        return;
    }
    SceneManager::MoveGameObjectToScene(object, SceneManager::PersistentScene());
}

// ---- Component ----

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner->GetTransform();
}
const std::string& Component::Name() const {
    return owner->Name();
}
std::string Component::DisplayName() const {
    return owner ? owner->Name() : std::string("(detached)");
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // The revision moves even when the object is inactive and no lifecycle call follows.
    if (owner) owner->NoteTreeChange();
    if (owner && !Lifecycle::Suspended()) Lifecycle::Reconcile(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner && owner->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's state counts here: a disabled component on an active object may still
    // start a routine. A refused start returns an empty handle.
    if (!owner || !owner->ActiveInHierarchy()) {
        Log::Error("A routine cannot start on {}: its object is inactive", DisplayName());
        return {};
    }
    return Engine::Current().StartRoutine(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    Engine::Current().Routines().StopOwnedBy(this);
}

// ---- Lifecycle ----

namespace {
// Counts nested suspensions, so two Suspend calls need two Resume calls. Resume makes no lifecycle
// calls for what changed meanwhile; that takes a later Reconcile.
int suspendDepth = 0;

void CollectDepthFirst(GameObject& root, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(&root);
    for (Transform* child : root.GetTransform().Children()) CollectDepthFirst(child->Owner(), out);
}
}  // namespace

void Lifecycle::Suspend() {
    ++suspendDepth;
}
void Lifecycle::Resume() {
    // Held at 0, since a depth of -1 would make the next Suspend bring it only to 0 and suspend
    // nothing.
    suspendDepth = std::max(0, suspendDepth - 1);
}
bool Lifecycle::Suspended() {
    return suspendDepth > 0;
}

void Lifecycle::Reconcile(GameObject& root) {
    // Calls may add, remove or move objects; walk a snapshot of handles and re-check each one.
    std::vector<Ref<GameObject>> objects;
    objects.reserve(16);  // a typical instance in one allocation
    CollectDepthFirst(root, objects);
    for (auto& handle : objects) {
        GameObject* object = handle.Get();
        if (!object) continue;
        if (!object->ActiveInHierarchy()) Engine::Current().Routines().StopOwnedByObject(object);
        // Goes by index and rereads the size because a callback may add components and reallocate
        // the vector, which would invalidate iterators. Visiting a component that AddComponent has
        // already reconciled is harmless, as its flags show the calls were made.
        for (std::size_t i = 0; i < object->components.size(); ++i) {
            ReconcileOne(*object->components[i]);
            if (!handle) break;
        }
    }
}

void Lifecycle::Reconcile(Component& component) {
    ReconcileOne(component);
}

// Brings one component up to date and does nothing if it already is. OnCreate needs only an active
// object, not an enabled component: one added with enabled false gets OnCreate alone, and its
// OnEnable and queued start come with SetEnabled(true). Each flag is set before its callback, so a
// nested Reconcile from inside the callback does not repeat the call.
void Lifecycle::ReconcileOne(Component& component) {
    if (component.destroyNotified) return;
    Ref<Component> alive(&component);
    GameObject& object = *component.owner;
    if (object.ActiveInHierarchy() && !component.created) {
        component.created = true;
        Engine::Current().RegisterForUpdates(&component);
        Engine::Guard(component, "OnCreate", [&] { component.OnCreate(); });
        if (!alive) return;
    }
    // Worked out after OnCreate, which may have disabled the component or deactivated its object;
    // OnEnable is then left out.
    bool shouldBeEnabled = component.created && component.enabled && object.ActiveInHierarchy();
    if (shouldBeEnabled && !component.enableNotified) {
        component.enableNotified = true;
        // Disabling leaves startQueued set, so enabling the component again brings another
        // OnEnable but no second start.
        if (!component.startQueued) {
            component.startQueued = true;
            Engine::Current().QueueStart(&component);
        }
        Engine::Guard(component, "OnEnable", [&] { component.OnEnable(); });
    } else if (!shouldBeEnabled && component.enableNotified) {
        component.enableNotified = false;
        Engine::Guard(component, "OnDisable", [&] { component.OnDisable(); });
    }
}

void Lifecycle::NotifyDestroy(GameObject& root) {
    std::vector<Ref<GameObject>> objects;
    CollectDepthFirst(root, objects);
    for (auto& handle : objects)
        if (handle) Engine::Current().Routines().StopOwnedByObject(handle.Get());
    // When-disabled for the whole subtree first, then when-destroyed.
    for (auto& handle : objects) {
        if (!handle) continue;
        for (std::size_t i = 0; i < handle->components.size(); ++i) {
            Component& component = *handle->components[i];
            if (!component.enableNotified) continue;
            component.enableNotified = false;
            Engine::Guard(component, "OnDisable", [&] { component.OnDisable(); });
        }
    }
    // Runs parents before children. A component whose object was never active has had no OnCreate,
    // so it is marked but gets no OnDestroy.
    for (auto& handle : objects) {
        if (!handle) continue;
        for (std::size_t i = 0; i < handle->components.size(); ++i) {
            Component& component = *handle->components[i];
            if (component.destroyNotified) continue;
            component.destroyNotified = true;
            component.pendingDestroy = true;
            if (component.created) Engine::Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
        }
    }
}

void Lifecycle::NotifyDestroy(Component& component) {
    if (component.destroyNotified) return;
    Engine::Current().Routines().StopOwnedBy(&component);
    if (component.enableNotified) {
        component.enableNotified = false;
        Engine::Guard(component, "OnDisable", [&] { component.OnDisable(); });
    }
    // From here on ReconcileOne ignores the component, so nothing done in OnDestroy can enable it
    // again.
    component.destroyNotified = true;
    if (component.created) Engine::Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
}

void Lifecycle::MarkDestroyed(GameObject& root) {
    for (Transform* child : root.GetTransform().Children()) MarkDestroyed(child->Owner());
    for (auto& component : root.components) {
        // The update list holds plain pointers, so each component has to leave it before its
        // memory goes.
        Engine::Current().UnregisterForUpdates(component.get());
        component->MarkDestroyed();
    }
    root.MarkDestroyed();
}

}  // namespace engine
