/*
 * Turns JSON object trees into live GameObjects and back, for scenes, templates and copies.
 * Reading takes one of two routes: ReadObjectTree walks the JSON, checks it and reports what is
 * wrong, while a template whose structure passes PlanObject is built by BuildObject from a cached
 * plan without those checks. Both routes share ReadValueMember and open the same reader scopes, so
 * messages point at the same places. References are resolved only once a whole tree exists,
 * because a field may name an id that comes later. Writing needs AssignTreeIds before
 * WriteObjectTree.
 */
#include "engine/data/ObjectTree.h"

#include <fmt/format.h>

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/JsonReader.h"
#include "engine/reflect/JsonWriter.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
constexpr std::string_view ObjectForm =
    "an object: {\"name\": ..., \"components\": [...], \"children\": [...]}";
constexpr std::string_view ComponentForm = "a component: {\"type\": class, \"id\": id, fields...}";
// Templates placed inside templates this deep are taken to contain themselves.
constexpr int MaxTemplateNesting = 16;
// Counts the placed templates that enclose the current one. It lives outside the reader because
// every template instance gets a JsonReader of its own, so no single reader sees the whole chain.
int templateNesting = 0;

// The type of value picks the FieldTraits that parse it. Callers apply the value only when this
// returns true.
template <class V>
bool ReadMember(const Json& json, V& value, JsonReader& reader) {
    return FieldTraits<V>::Read(json, value, reader);
}

// Accepts integers from 1 up; 0, -4, 2.0 and "7" are reported and leave the object without an id.
// Zero has to stay invalid because Plan::Component uses it for "none given".
void ReadId(const Json& json, Object& object, JsonReader& reader) {
    if (!json.is_number_integer() || json.get<long long>() <= 0) {
        reader.Expected("a positive whole number id", json);
        return;
    }
    reader.DefineObject(json.get<long long>(), object);
}

// Works out the class first and returns before anything is attached, so a bad "type" costs the
// object that one component and nothing else. Once the component is attached, a bad id, enabled
// flag or field is reported and the component stays.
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
        // This scope closes before the component is created, so a message about the class points
        // at "type" while later ones point at their own member.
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
    // The listed names were dealt with above and are not registered fields of the class.
    ReadFields(*type, type->FromObject(component), json, reader, {"type", "id", "enabled"});
}

// The members of an object besides "name" and "template".
enum class ObjectMember { Id, Tag, Layer, Active, Position, Rotation, Scale, Components, Children, Unknown };

// "name" and "template" come back as Unknown, so callers must take them out before they classify a
// member.
ObjectMember ClassifyMember(std::string_view member) {
    if (member == "id") return ObjectMember::Id;
    if (member == "tag") return ObjectMember::Tag;
    if (member == "layer") return ObjectMember::Layer;
    if (member == "active") return ObjectMember::Active;
    if (member == "position") return ObjectMember::Position;
    if (member == "rotation") return ObjectMember::Rotation;
    if (member == "scale") return ObjectMember::Scale;
    if (member == "components") return ObjectMember::Components;
    if (member == "children") return ObjectMember::Children;
    return ObjectMember::Unknown;
}

// The members whose value is read into the object the same way every time.
void ReadValueMember(ObjectMember member, const Json& value, GameObject& object, JsonReader& reader) {
    // Each setter runs only after a successful read. A bad value therefore leaves what the object
    // already had: the default on a new object, or the template's own value on the root of a
    // placed template.
    Transform& transform = object.GetTransform();
    switch (member) {
        case ObjectMember::Tag: {
            std::string tag;
            if (ReadMember(value, tag, reader)) object.SetTag(std::move(tag));
            break;
        }
        case ObjectMember::Layer: {
            LayerIndex layer;
            if (ReadMember(value, layer, reader)) object.SetLayer(layer);
            break;
        }
        case ObjectMember::Active: {
            bool active = true;
            if (ReadMember(value, active, reader)) object.SetActive(active);
            break;
        }
        case ObjectMember::Position: {
            glm::vec3 position;
            if (ReadMember(value, position, reader)) transform.SetLocalPosition(position);
            break;
        }
        case ObjectMember::Rotation: {
            glm::quat rotation;
            if (ReadMember(value, rotation, reader)) transform.SetLocalRotation(rotation);
            break;
        }
        case ObjectMember::Scale: {
            glm::vec3 scale;
            if (ReadMember(value, scale, reader)) transform.SetLocalScale(scale);
            break;
        }
        // Ids, components and children are handled by the callers, which also deal with unknown
        // members before coming here.
        default:
            break;
    }
}
}  // namespace

// A template's tree with its structure worked out: member order, component classes, ids and the field
// each member names. Values are still read from the tree on every instance, at the same JSON paths, so
// whatever they report reads as it would without the plan. A tree with anything the plain reading would
// report about its structure (or that places another template) gets no plan and is always read plainly.
struct Template::InstancePlan {
    // One registered field to read. The name and value borrow from the template's JSON, so a plan
    // is good only while that tree stays in place and unchanged. The owner is the class the field
    // was found on, which BuildComponent needs to adjust the object pointer.
    struct Field {
        std::string_view name;
        const FieldInfo* field;
        const TypeInfo* owner;
        const Json* value;
    };
    struct Component {
        const TypeInfo* type = nullptr;
        long long id = 0;  // 0: none given
        // Null when the member is absent; the component then keeps the state it was created with.
        const Json* enabled = nullptr;
        std::vector<Field> fields;
    };
    // Declared ahead because Member holds a list of Objects and Object holds a list of Members.
    struct Object;
    // One member of an object, in the order the JSON gives it. The kind decides what is filled: id
    // for Id, components for Components, children for Children; the other kinds are read from
    // value at build time.
    struct Member {
        ObjectMember kind = ObjectMember::Unknown;
        std::string_view name;
        const Json* value = nullptr;
        long long id = 0;
        std::vector<Component> components;
        std::vector<Object> children;
    };
    struct Object {
        std::string name;
        std::vector<Member> members;
        std::size_t componentCount = 0;
    };

    // The registry the classes and fields come from, and how many types it had then.
    std::uint64_t registrySerial = 0;
    std::size_t registryTypes = 0;
    // A refusal is remembered too: the cached plan stays with this false, so a tree that cannot be
    // planned is not examined again on every instance.
    bool usable = false;
    Object root;
};

namespace {
using Plan = Template::InstancePlan;

// Must accept exactly what ReadId accepts, or a planned tree would take an id that plain reading
// reports.
bool IsPlainId(const Json& json) {
    return json.is_number_integer() && json.get<long long>() > 0;
}

// Makes the same structural checks as ReadComponent but reports nothing. False sends the whole
// template to plain reading, where the message is given with its place in the file.
bool PlanComponent(const Json& json, const TypeRegistry& registry, Plan::Component& out) {
    if (!json.is_object()) return false;
    auto tag = json.find("type");
    if (tag == json.end() || !tag->is_string()) return false;
    out.type = registry.Find(tag->get_ref<const std::string&>());
    if (!out.type || !out.type->IsComponent() || !out.type->IsConcrete()) return false;
    for (const auto& [name, value] : json.items()) {
        if (name == "type") continue;
        if (name == "id") {
            if (!IsPlainId(value)) return false;
            out.id = value.get<long long>();
        } else if (name == "enabled") {
            // Kept unchecked: a value that is no boolean does not spoil the plan, because
            // BuildComponent reads it and reports it on each instance.
            out.enabled = &value;
        } else {
            // The lookup by name is done once here, so building an instance needs no search
            // through the class's fields.
            auto field = out.type->FindField(name);
            if (!field) return false;
            out.fields.push_back({name, field->field, field->owner, &value});
        }
    }
    return true;
}

// Recursive, and a single false anywhere below refuses the plan for the entire tree, so a plan is
// never partly usable. The contents of out are then incomplete and must not be built from.
bool PlanObject(const Json& description, const TypeRegistry& registry, Plan::Object& out) {
    if (!description.is_object()) return false;
    out.name = "GameObject";
    for (const auto& [member, value] : description.items()) {
        if (member == "name") {
            if (!value.is_string()) return false;
            out.name = value.get<std::string>();
            continue;
        }
        // What a placed template holds belongs to another Template and is loaded while building,
        // so it cannot be fixed in this plan.
        if (member == "template") return false;
        Plan::Member planned;
        planned.kind = ClassifyMember(member);
        planned.name = member;
        planned.value = &value;
        switch (planned.kind) {
            case ObjectMember::Unknown:
                return false;
            case ObjectMember::Id:
                if (!IsPlainId(value)) return false;
                planned.id = value.get<long long>();
                break;
            case ObjectMember::Components:
                if (!value.is_array()) return false;
                // Sized first so that each entry is filled in place. The count goes into
                // componentCount, from which BuildObject reserves room before attaching anything.
                planned.components.resize(value.size());
                out.componentCount += value.size();
                for (std::size_t i = 0; i < value.size(); ++i)
                    if (!PlanComponent(value[i], registry, planned.components[i])) return false;
                break;
            case ObjectMember::Children:
                if (!value.is_array()) return false;
                planned.children.resize(value.size());
                for (std::size_t i = 0; i < value.size(); ++i)
                    if (!PlanObject(value[i], registry, planned.children[i])) return false;
                break;
            default:
                break;
        }
        out.members.push_back(std::move(planned));
    }
    return true;
}

// The template's plan for this registry, made on first use; null when the tree is read plainly.
std::shared_ptr<Plan> PlanFor(const Template& source, const TypeRegistry& registry) {
    std::shared_ptr<Plan>& cached = source.PlanCache();
    // A plan holds pointers into one registry, so another registry needs a new plan. The number of
    // types matters as well: a plan refused when 40 types were registered is tried again at 41,
    // since a class name unknown before may now be found.
    if (!cached || cached->registrySerial != registry.Serial() ||
        cached->registryTypes != registry.Types().size()) {
        cached = std::make_shared<Plan>();
        cached->registrySerial = registry.Serial();
        cached->registryTypes = registry.Types().size();
        cached->usable = PlanObject(source.Root(), registry, cached->root);
    }
    // The caller gets shared ownership, which keeps the plan alive through a build even if the
    // cache is replaced meanwhile.
    return cached->usable ? cached : nullptr;
}

// Follows ReadComponent's order of id, enabled, then fields, so both routes set up a component in
// the same sequence.
void BuildComponent(const Plan::Component& planned, GameObject& object, JsonReader& reader) {
    Component* component = object.AddComponent(planned.type->CreateComponent());
    if (planned.id) {
        auto scope = reader.Member("id");
        reader.DefineObject(planned.id, *component);
    }
    if (planned.enabled) {
        auto scope = reader.Member("enabled");
        bool value = true;
        if (ReadMember(*planned.enabled, value, reader)) component->SetEnabled(value);
    }
    void* self = planned.type->FromObject(component);
    for (const auto& field : planned.fields) {
        auto scope = reader.Member(field.name);
        // A field inherited from a base class is read through a pointer to that base part of the
        // component, which need not have the same address as the component itself.
        field.field->read(planned.type->UpcastTo(self, *field.owner), *field.value, reader);
    }
}

// The planned counterpart of ReadObjectTree. It checks no structure, so it may be given only a
// plan that PlanObject accepted in full. Members are applied in the order of the JSON, as plain
// reading does.
GameObject* BuildObject(const Plan::Object& planned, Transform* parent, JsonReader& reader) {
    GameObject* object = GameObject::Create(planned.name, parent);
    object->ReserveComponents(planned.componentCount);
    for (const auto& member : planned.members) {
        auto scope = reader.Member(member.name);
        switch (member.kind) {
            case ObjectMember::Id:
                reader.DefineObject(member.id, *object);
                break;
            case ObjectMember::Components:
                for (std::size_t i = 0; i < member.components.size(); ++i) {
                    auto element = reader.Index(i);
                    BuildComponent(member.components[i], *object, reader);
                }
                break;
            case ObjectMember::Children:
                for (std::size_t i = 0; i < member.children.size(); ++i) {
                    auto element = reader.Index(i);
                    BuildObject(member.children[i], &object->GetTransform(), reader);
                }
                break;
            default:
                ReadValueMember(member.kind, *member.value, *object, reader);
                break;
        }
    }
    return object;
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
        // An unusable name is treated as not given: a placed template then keeps its own name
        // instead of being renamed.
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
        // The outermost instance runs at count 0, so 16 placements can sit inside one another and
        // the 17th sees 16 and is refused. Without this limit a template that places itself would
        // recurse until the stack ran out.
        if (templateNesting >= MaxTemplateNesting) {
            reader.Error(fmt::format("templates nest more than {} deep here; does '{}' contain itself?",
                                     MaxTemplateNesting, source->Path()));
            return nullptr;
        }
        {
            // The destructor brings the count back down even when the build throws.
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
    // Runs for new objects and placed templates alike; for the latter, values replace what the
    // template set, and components and children are added to those it made.
    for (const auto& [member, value] : description.items()) {
        auto scope = reader.Member(member);
        if (member == "name" || member == "template") continue;
        ObjectMember kind = ClassifyMember(member);
        if (kind == ObjectMember::Id) {
            ReadId(value, *object, reader);
        } else if (kind == ObjectMember::Components || kind == ObjectMember::Children) {
            bool components = kind == ObjectMember::Components;
            if (!value.is_array()) {
                reader.Expected(components ? "a list of components" : "a list of objects", value);
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                auto element = reader.Index(i);
                // Results are not looked at: a faulty entry reports itself and the loop goes on
                // with its siblings.
                if (components)
                    ReadComponent(value[i], *object, reader);
                else
                    ReadObjectTree(value[i], &transform, reader);
            }
        } else if (kind == ObjectMember::Unknown) {
            reader.Warning(fmt::format("an object has no member '{}'; it is ignored", member));
        } else {
            ReadValueMember(kind, value, *object, reader);
        }
    }
    return object;
}

// Uses a fresh reader for each instance, so ids are matched only within it. Two instances of a
// template that both contain id 3 each refer to their own object.
GameObject* ReadTemplateInstance(const Template& source, Transform* parent) {
    JsonReader reader(source.Source());
    std::shared_ptr<Plan> plan = PlanFor(source, reader.Registry());
    GameObject* root = nullptr;
    {
        // The scopes rebuild the path to the root as the file has it: the first element of
        // "objects" when the template is listed, otherwise "root". Being declared second, inner
        // closes before outer.
        auto outer = reader.Member(source.Listed() ? "objects" : "root");
        std::optional<JsonContext::Scope> inner;
        if (source.Listed()) inner.emplace(reader.Index(0));
        root = plan ? BuildObject(plan->root, parent, reader) : ReadObjectTree(source.Root(), parent, reader);
    }
    reader.ResolveReferences();
    return root;
}

// Goes depth first: a root with two components and one child gets its own id, then the two
// components', then the child's.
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
        // The index is the position in the output, not in the object. If the second of three
        // components is left out, the third is written at index 1.
        auto index = writer.Index(components.size());
        const Component& member = *component;
        // Taken through a reference, typeid gives the component's actual class rather than
        // Component.
        const TypeInfo* type = writer.Registry().Find(std::type_index(typeid(member)));
        if (!type || !type->IsConcrete()) {
            writer.Warning(fmt::format("{} on '{}' is not a registered component class; it is left out",
                                       SimpleTypeName(typeid(member)), root.Name()));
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
    // Anything but an object gets the end iterator, and the test below checks is_object again
    // before it uses the result.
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
    // Waits until every root is built, so an object under the first root can refer to one under
    // the last.
    reader.ResolveReferences();
    return true;
}

Json WriteSceneDocument(const Scene& scene, JsonWriter& writer) {
    auto roots = scene.RootObjects();
    // All roots get their ids before any is written; otherwise a reference from the first root
    // into the second would meet an object that has no id yet.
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
