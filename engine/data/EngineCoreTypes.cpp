/*
 * Fills a type registry with the scene classes, enums and setters that data can name, and connects
 * it to the resources folder so asset paths in data can be loaded. Classes marked abstract can be
 * found by name, but ReadComponent refuses to create one from data.
 */
#include "engine/data/EngineCoreTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Geometry.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Resources.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/DataObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterEngineCoreTypes(TypeRegistry& registry) {
    // The registry is handed a pointer, which stays good because Lookup returns a function-local
    // static.
    registry.SetAssetLookup(&Resources::Lookup());
    registry.Enum<LoadSceneMode>("LoadSceneMode",
                                 {{"Single", LoadSceneMode::Single}, {"Additive", LoadSceneMode::Additive}});

    registry.Class<GameObject>("GameObject")
        .Operation("SetActive", &GameObject::SetActive)
        .Operation("SetName", &GameObject::SetName)
        .Operation("SetTag", &GameObject::SetTag)
        .Operation("SetLayer", &GameObject::SetLayer);
    registry.Class<Component>("Component").Abstract().Operation("SetEnabled", &Component::SetEnabled);
    registry.Class<Behaviour>("Behaviour").Base<Component>().Abstract();
    registry.Class<DataObject>("DataObject").Abstract();
    // Held by value, as {"x": 0, "y": 0, "width": 1, "height": 1}.
    registry.Class<Rect>("Rect")
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height);
}

}  // namespace engine
