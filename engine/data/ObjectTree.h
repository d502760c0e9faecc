#pragma once

#include "engine/core/Scene.h"
#include "engine/reflect/Json.h"

namespace engine {

class GameObject;
class JsonReader;
class JsonWriter;
class Template;
class Transform;

// The object form shared by scene and template files:
//     {"id": 1, "name": "Main Camera", "tag": "MainCamera", "layer": 0, "active": true,
//      "position": [0, 2, -8], "rotation": {"euler": [10, 0, 0]}, "scale": [1, 1, 1],
//      "components": [{"type": "Camera", "id": 2, "enabled": true, "fieldOfView": 60}],
//      "children": [...]}
// Every member is optional. "layer" is a number or a layer name; "rotation" is [x, y, z, w] or Euler
// degrees; a component's other members are its registered fields. Ids are unique within the file and
// are what reference fields name.
//
// {"template": "Prefabs/HealthBar", "id": 7, "position": [0, 3, 0]} places an instance of a template; the
// other members override its root's (name, tag, layer, active, placement) or add components and
// children. The template's own ids stay inside the instance; "id" names the instance root.

// Builds the object and its descendants under parent (null: a root of the scene being built). Build with
// lifecycle calls suspended and resolve the reader's references afterwards. Null when the description
// is no object; anything else wrong is reported and skipped.
GameObject* ReadObjectTree(const Json& description, Transform* parent, JsonReader& reader);

// One instance of a template's tree, its references resolved among the new objects; lifecycle calls are
// the caller's business, as for ReadObjectTree.
GameObject* ReadTemplateInstance(const Template& source, Transform* parent);

// Ids for the object, its components and its descendants, before writing them, so references inside
// the tree are written as ids inside it.
void AssignTreeIds(const GameObject& root, JsonWriter& writer);
// The form ReadObjectTree reads back. Components whose class is not registered are left out (warned).
Json WriteObjectTree(const GameObject& root, JsonWriter& writer);

// A scene file: {"objects": [root objects in hierarchy order]}. Fills the scene being built; false only
// when the document is no scene at all.
bool ReadSceneDocument(const Json& document, JsonReader& reader);
Json WriteSceneDocument(const Scene& scene, JsonWriter& writer);

}  // namespace engine
