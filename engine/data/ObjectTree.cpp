#include "data/ObjectTree.h"

#include <fmt/format.h>

#include <optional>

#include "core/GameObject.h"
#include "data/Resources.h"
#include "data/Template.h"
#include "reflect/FieldTraits.h"
#include "reflect/JsonReader.h"
#include "reflect/JsonWriter.h"
#include "reflect/TypeRegistry.h"

namespace engine {

namespace {
constexpr std::string_view ObjectForm =
    "an object: {\"name\": ..., \"components\": [...], \"children\": [...]}";
constexpr std::string_view ComponentForm = "a component: {\"type\": class, \"id\": id, fields...}";
// Templates placed inside templates this deep are taken to contain themselves.
constexpr int MaxTemplateNesting = 16;
int templateNesting = 0;

template <class V>
bool ReadMember(const Json& json, V& value, JsonReader& reader) {
    return FieldTraits<V>::Read(json, value, reader);
}

void ReadId(const Json& json, Object& object, JsonReader& reader) {
    if (!json.is_number_integer() || json.get<long long>() <= 0) {
        reader.Expected("a positive whole number id", json);
        return;
    }
    reader.DefineObject(json.get<long long>(), object);
}

void ReadComponent(const Json& json, GameObject& object, JsonReader& reader) {
    if (!json.is_object()) {
        reader.Expected(ComponentForm, json);
        return;
    }
    auto tag = json.find("type");
    if (tag == json.end()) {
        reader.Expected(fmt::format("{} with a \"type\"", ComponentForm), json);
        return;
    }
    const TypeInfo* type = nullptr;
    {
        auto scope = reader.Member("type");
        type = tag->is_string() ? reader.Registry().Find(tag->get_ref<const std::string&>()) : nullptr;
        if (!type || !type->IsComponent()) {
            reader.Expected("the name of a registered component class", *tag);
            return;
        }
        if (!type->IsConcrete()) {
            reader.Expected("a component class that data can create (not an abstract one)", *tag);
            return;
        }
    }
    Component* component = object.AddComponent(type->CreateComponent());
    if (auto id = json.find("id"); id != json.end()) {
        auto scope = reader.Member("id");
        ReadId(*id, *component, reader);
    }
    if (auto enabled = json.find("enabled"); enabled != json.end()) {
        auto scope = reader.Member("enabled");
        bool value = true;
        if (ReadMember(*enabled, value, reader)) component->SetEnabled(value);
    }
    ReadFields(*type, type->FromObject(component), json, reader, {"type", "id", "enabled"});
}
}  // namespace

GameObject* ReadObjectTree(const Json& description, Transform* parent, JsonReader& reader) {
    if (!description.is_object()) {
        reader.Expected(ObjectForm, description);
        return nullptr;
    }
    std::string name = "GameObject";
    auto given = description.find("name");
    if (given != description.end()) {
        auto scope = reader.Member("name");
        if (!ReadMember(*given, name, reader)) given = description.end();
    }
    GameObject* object = nullptr;
    if (auto placed = description.find("template"); placed != description.end()) {
        // An instance of another template; the members beside "template" override or add to its root.
        auto scope = reader.Member("template");
        std::shared_ptr<Template> source =
            placed->is_string() ? Resources::Load<Template>(placed->get<std::string>()) : nullptr;
        if (!source) {
            reader.Expected("the resources path of a template", *placed);
            return nullptr;
        }
        if (templateNesting >= MaxTemplateNesting) {
            reader.Error(fmt::format("templates nest more than {} deep here; does '{}' contain itself?",
                                     MaxTemplateNesting, source->Path()));
            return nullptr;
        }
        {
            struct Nesting {
                Nesting() { ++templateNesting; }
                ~Nesting() { --templateNesting; }
            } nesting;
            object = ReadTemplateInstance(*source, parent);
        }
        if (!object) return nullptr;
        if (given != description.end()) object->SetName(name);
    } else {
        object = GameObject::Create(name, parent);
    }
    Transform& transform = object->GetTransform();
    for (const auto& [member, value] : description.items()) {
        auto scope = reader.Member(member);
        if (member == "name" || member == "template") {
            continue;
        } else if (member == "id") {
            ReadId(value, *object, reader);
        } else if (member == "tag") {
            std::string tag;
            if (ReadMember(value, tag, reader)) object->SetTag(std::move(tag));
        } else if (member == "layer") {
            LayerIndex layer;
            if (ReadMember(value, layer, reader)) object->SetLayer(layer);
        } else if (member == "active") {
            bool active = true;
            if (ReadMember(value, active, reader)) object->SetActive(active);
        } else if (member == "position") {
            glm::vec3 position;
            if (ReadMember(value, position, reader)) transform.SetLocalPosition(position);
        } else if (member == "rotation") {
            glm::quat rotation;
            if (ReadMember(value, rotation, reader)) transform.SetLocalRotation(rotation);
        } else if (member == "scale") {
            glm::vec3 scale;
            if (ReadMember(value, scale, reader)) transform.SetLocalScale(scale);
        } else if (member == "components" || member == "children") {
            if (!value.is_array()) {
                reader.Expected(member == "components" ? "a list of components" : "a list of objects", value);
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                auto element = reader.Index(i);
                if (member == "components")
                    ReadComponent(value[i], *object, reader);
                else
                    ReadObjectTree(value[i], &transform, reader);
            }
        } else {
            reader.Warning(fmt::format("an object has no member '{}'; it is ignored", member));
        }
    }
    return object;
}

GameObject* ReadTemplateInstance(const Template& source, Transform* parent) {
    JsonReader reader(source.Source());
    GameObject* root = nullptr;
    {
        auto outer = reader.Member(source.Listed() ? "objects" : "root");
        std::optional<JsonContext::Scope> inner;
        if (source.Listed()) inner.emplace(reader.Index(0));
        root = ReadObjectTree(source.Root(), parent, reader);
    }
    reader.ResolveReferences();
    return root;
}

void AssignTreeIds(const GameObject& root, JsonWriter& writer) {
    writer.AssignId(root);
    for (const auto& component : root.Components()) writer.AssignId(*component);
    for (const Transform* child : root.GetTransform().Children()) AssignTreeIds(child->Owner(), writer);
}

Json WriteObjectTree(const GameObject& root, JsonWriter& writer) {
    const Transform& transform = root.GetTransform();
    Json out = Json::object();
    out["id"] = writer.IdOf(&root);
    out["name"] = root.Name();
    out["tag"] = root.Tag();
    out["layer"] = root.Layer();
    out["active"] = root.ActiveSelf();
    out["position"] = FieldTraits<glm::vec3>::Write(transform.LocalPosition(), writer);
    out["rotation"] = FieldTraits<glm::quat>::Write(transform.LocalRotation(), writer);
    out["scale"] = FieldTraits<glm::vec3>::Write(transform.LocalScale(), writer);
    Json components = Json::array();
    for (const auto& component : root.Components()) {
        auto scope = writer.Member("components");
        auto index = writer.Index(components.size());
        const TypeInfo* type = writer.Registry().Find(std::type_index(typeid(*component)));
        if (!type || !type->IsConcrete()) {
            writer.Warning(fmt::format("{} on '{}' is not a registered component class; it is left out",
                                       SimpleTypeName(typeid(*component)), root.Name()));
            continue;
        }
        Json entry = Json::object();
        entry["type"] = type->Name();
        entry["id"] = writer.IdOf(component.get());
        entry["enabled"] = component->Enabled();
        WriteFields(*type, type->FromObject(component.get()), writer, entry);
        components.push_back(std::move(entry));
    }
    if (!components.empty()) out["components"] = std::move(components);
    Json children = Json::array();
    for (const Transform* child : transform.Children()) {
        auto scope = writer.Member("children");
        auto index = writer.Index(children.size());
        children.push_back(WriteObjectTree(child->Owner(), writer));
    }
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

bool ReadSceneDocument(const Json& document, JsonReader& reader) {
    auto objects = document.is_object() ? document.find("objects") : document.end();
    if (!document.is_object() || objects == document.end() || !objects->is_array()) {
        reader.Expected("a scene: {\"objects\": [...]}", document);
        return false;
    }
    for (const auto& [member, value] : document.items())
        if (member != "objects") {
            auto scope = reader.Member(member);
            reader.Warning(fmt::format("a scene has no member '{}'; it is ignored", member));
        }
    {
        auto scope = reader.Member("objects");
        for (std::size_t i = 0; i < objects->size(); ++i) {
            auto element = reader.Index(i);
            ReadObjectTree((*objects)[i], nullptr, reader);
        }
    }
    reader.ResolveReferences();
    return true;
}

Json WriteSceneDocument(const Scene& scene, JsonWriter& writer) {
    auto roots = scene.RootObjects();
    for (const GameObject* root : roots) AssignTreeIds(*root, writer);
    Json objects = Json::array();
    {
        auto scope = writer.Member("objects");
        for (const GameObject* root : roots) {
            auto index = writer.Index(objects.size());
            objects.push_back(WriteObjectTree(*root, writer));
        }
    }
    Json out = Json::object();
    out["objects"] = std::move(objects);
    return out;
}

}  // namespace engine
