#pragma once

namespace engine {

class Component;
class GameObject;

// Brings components' lifecycle calls in line with their objects' state: creation, enabling and
// disabling as objects become active or inactive, and destruction.
class Lifecycle {
public:
    // While suspended (a scene or template being built), objects get no calls until Reconcile.
    static void Suspend();
    static void Resume();
    static bool Suspended();

    // Runs whatever creation, enable and disable calls the subtree's state asks for, depth first.
    static void Reconcile(GameObject& root);
    static void Reconcile(Component& component);
    // Disables and destroys the subtree's components (when-disabled, then when-destroyed) and empties
    // their handles; the caller frees the objects.
    static void NotifyDestroy(GameObject& root);
    static void NotifyDestroy(Component& component);
    static void MarkDestroyed(GameObject& root);

private:
    static void ReconcileOne(Component& component);
};

}  // namespace engine
