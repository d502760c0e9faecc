#include "engine/data/Instantiate.h"

#include <fmt/format.h>

#include "engine/core/Lifecycle.h"
#include "engine/data/ObjectTree.h"
#include "engine/reflect/JsonReader.h"
#include "engine/reflect/JsonWriter.h"

namespace engine {

namespace {
// Keeps lifecycle calls suspended while a tree is built, however the build ends.
class SuspendedLifecycle {
public:
    SuspendedLifecycle() { Lifecycle::Suspend(); }
    ~SuspendedLifecycle() { Lifecycle::Resume(); }
    SuspendedLifecycle(const SuspendedLifecycle&) = delete;
    SuspendedLifecycle& operator=(const SuspendedLifecycle&) = delete;
};

// Builds with lifecycle calls suspended, then runs the on-creation calls the new tree's state asks for.
template <class F>
GameObject* BuildSuspended(F&& build) {
    GameObject* root = nullptr;
    {
        SuspendedLifecycle suspended;
        root = build();
    }
    // Inside a scene being built (or another suspended build) the outer build runs the calls later.
    if (root && !Lifecycle::Suspended()) Lifecycle::Reconcile(*root);
    return root;
}
}  // namespace

GameObject* Instantiate(const Template& source, Transform* parent) {
    return BuildSuspended([&] { return ReadTemplateInstance(source, parent); });
}

GameObject* Instantiate(const std::shared_ptr<Template>& source, Transform* parent) {
    if (!source) {
        Log::Error("Instantiate was given no template");
        return nullptr;
    }
    return Instantiate(*source, parent);
}

GameObject* Instantiate(GameObject& original, Transform* parent) {
    JsonWriter writer(nullptr, fmt::format("copy of '{}'", original.Name()));
    writer.KeepAssetsByIdentity(true);
    AssignTreeIds(original, writer);
    Json tree = WriteObjectTree(original, writer);
    JsonReader reader(writer.Source());
    for (const auto& [id, object] : writer.Externals()) reader.DefineExternal(id, object.Get());
    reader.SetAssetTable(writer.Assets());
    return BuildSuspended([&] {
        GameObject* root = ReadObjectTree(tree, parent, reader);
        reader.ResolveReferences();
        return root;
    });
}

}  // namespace engine
