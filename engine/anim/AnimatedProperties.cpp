/*
 * Lets animation clips drive transforms and reflected component fields, blending by weight and
 * layer and restoring what is no longer driven. Bind turns a clip's curve sets into indices into
 * one shared property list. A frame then runs Begin, Sample for each clip of a layer, EndLayer for
 * that layer before the next one is sampled, and finally Apply, which is the step that writes to
 * the objects. SampleAndApply skips the blending and writes one clip's pose directly. Values
 * travel as four floats whatever the property's type, and a number uses just the first.
 */
#include "engine/anim/AnimatedProperties.h"

#include <fmt/format.h>

#include <algorithm>
#include <typeindex>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"

namespace engine {

namespace {

// The vector keeps x, y, z, w in that order, while the glm::quat constructor in ToQuat takes w
// first.
glm::vec4 FromQuat(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToQuat(const glm::vec4& v) {
    glm::quat q(v.w, v.x, v.y, v.z);
    float length = glm::length(v);
    // Curves evaluated one by one can give any length, so the result is normalised, and a zero
    // vector becomes the identity instead of a division by zero.
    return length > 0.0f ? q / length : IdentityRotation();
}

// Weights at or beyond either end return that input untouched, so a full weight gives the exact
// sampled value. b is taken by copy because the rotation case may flip its sign.
glm::vec4 Mix(AnimatedProperties::Kind kind, const glm::vec4& a, glm::vec4 b, float t) {
    if (t >= 1.0f) return b;
    if (t <= 0.0f) return a;
    // q and -q are the same rotation, so a negative dot product means the other sign of b is
    // nearer.
    if (kind == AnimatedProperties::Kind::Rotation) {
        // The short way round, normalised afterwards (good enough between frames and poses).
        if (glm::dot(a, b) < 0.0f) b = -b;
        glm::vec4 mixed = a + (b - a) * t;
        float length = glm::length(mixed);
        return length > 0.0f ? mixed / length : b;
    }
    return a + (b - a) * t;
}

// How many floats a field of this kind holds, for a part index ("color.a"); 0: not a float group.
int PartsOf(FieldKind kind) {
    switch (kind) {
        case FieldKind::Vector2:
            return 2;
        case FieldKind::Vector3:
            return 3;
        case FieldKind::Vector4:
        case FieldKind::Color:
            return 4;
        default:
            return 0;
    }
}

// PartsOf bounds the search, so "z" on a Vector2 and "r" on a Vector3 both give -1, as does any
// part name on a field that is not a float group.
int PartIndex(std::string_view name, FieldKind kind) {
    constexpr std::string_view vectorParts[] = {"x", "y", "z", "w"};
    constexpr std::string_view colourParts[] = {"r", "g", "b", "a"};
    const auto& parts = kind == FieldKind::Color ? colourParts : vectorParts;
    for (int i = 0; i < PartsOf(kind); ++i)
        if (parts[i] == name) return i;
    return -1;
}

}  // namespace

// Points the set at a new root, or at none, and drops every binding, so indices returned by
// earlier Bind calls must not be used afterwards.
void AnimatedProperties::Reset(GameObject* newRoot) {
    // Whatever was driven goes back to its own value first, so a rebind does not bake a pose in.
    for (Property& property : properties)
        if (property.drivenLastFrame) Write(property, property.original);
    root = Ref<GameObject>(newRoot);
    properties.clear();
    bindings.clear();
    touched.clear();
}

// Clips are matched by address and resolved once. A change in the hierarchy or in the clip's
// curves is not seen until Reset clears the map.
const std::vector<int>& AnimatedProperties::Bind(const AnimationClip& clip) {
    for (const auto& [bound, map] : bindings)
        if (bound == &clip) return map;
    std::vector<int> map;
    map.reserve(clip.curves.size());
    // A set that cannot be resolved still adds its -1, which keeps the map parallel to clip.curves
    // for the sampling loops.
    for (const ClipCurveSet& set : clip.curves) map.push_back(Resolve(set));
    bindings.emplace_back(&clip, std::move(map));
    return bindings.back().second;
}

// Finds the object, component and field a curve set names and returns the index of its property,
// adding one if needed, or -1 on failure.
int AnimatedProperties::Resolve(const ClipCurveSet& set) {
    GameObject* base = root.Get();
    if (!base) return -1;
    auto report = [&](std::string_view member, const std::string& message) {
        // The flag lives on the curve set, not here, so a set is reported once even when several
        // objects bind the same clip.
        if (set.reported) return;
        set.reported = true;
        Log::Error("{}.{}: {}", set.where, member, message);
    };
    Transform* transform = set.path.empty() ? &base->GetTransform() : base->GetTransform().Find(set.path);
    if (!transform) {
        report("path", fmt::format("no object '{}' below '{}'", set.path, base->Name()));
        return -1;
    }
    GameObject& object = transform->Owner();

    Property property;
    property.object = Ref<GameObject>(&object);
    switch (set.channel) {
        case AnimatedChannel::Position:
            property.kind = Kind::Position;
            break;
        case AnimatedChannel::Rotation:
        case AnimatedChannel::EulerRotation:
            property.kind = Kind::Rotation;
            break;
        case AnimatedChannel::Scale:
            property.kind = Kind::Scale;
            break;
        case AnimatedChannel::Number: {
            property.kind = Kind::Number;
            const TypeRegistry& registry = TypeRegistry::Instance();
            const TypeInfo* wanted = registry.Find(set.component);
            Component* component = nullptr;
            const TypeInfo* actual = nullptr;
            for (const auto& candidate : object.Components()) {
                const TypeInfo* type = registry.Find(std::type_index(GameObject::ClassOf(*candidate)));
                // A component matches by its own class or by a base class, and the first match in
                // component order wins.
                if (type && wanted && type->DerivesFrom(*wanted)) {
                    component = candidate.get();
                    actual = type;
                    break;
                }
            }
            if (!component) {
                report("component", fmt::format("'{}' has no {}", object.Name(), set.component));
                return -1;
            }
            std::string_view fieldName = set.field;
            std::string_view partName;
            // Splits at the first dot: "color.a" becomes field "color" and part "a", while "speed"
            // leaves the part empty.
            if (auto dot = fieldName.find('.'); dot != std::string_view::npos) {
                partName = fieldName.substr(dot + 1);
                fieldName = fieldName.substr(0, dot);
            }
            auto field = actual->FindField(fieldName);
            // The field may be declared on a base class, so the component pointer is converted to
            // that owner before the field's address is taken.
            void* self = field ? field->owner->FromObject(component) : nullptr;
            if (!field || !self || !field->field->address) {
                report("property", fmt::format("{} has no field named '{}'", actual->Name(), fieldName));
                return -1;
            }
            const FieldInfo& info = *field->field;
            property.fieldKind = info.kind;
            bool fits = false;
            if (partName.empty()) {
                // Read and Write access integers through an int pointer, so integer fields of
                // another width or type are refused here.
                fits = info.kind == FieldKind::Float || info.kind == FieldKind::Double ||
                       info.kind == FieldKind::Bool ||
                       (info.kind == FieldKind::Integer && info.valueType == std::type_index(typeid(int)));
            } else {
                property.part = PartIndex(partName, info.kind);
                fits = property.part >= 0;
            }
            if (!fits) {
                report("property",
                       fmt::format("{}.{} is not a number (a float, int or bool field, or one part "
                                   "of a vector or colour, as \"color.a\")",
                                   actual->Name(), set.field));
                return -1;
            }
            property.component = Ref<Component>(component);
            // This is a raw pointer into the component. Read and Write test the component
            // reference before they use it.
            property.address = info.address(self);
            break;
        }
    }
    // Curve sets aimed at the same target share one entry, which is what lets two clips blend on
    // it. Rotation and EulerRotation also meet here, since both have the kind Rotation.
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const Property& known = properties[i];
        if (known.kind == property.kind && known.object == property.object &&
            known.address == property.address && known.part == property.part)
            return static_cast<int>(i);
    }
    // The value found at first binding becomes the rest value: missing curves, partial weights and
    // the restore in Apply all fall back to it.
    property.original = Read(property);
    // The angles are kept apart so that an Euler clip with a curve for one axis can leave the
    // other two at rest.
    if (property.kind == Kind::Rotation) property.originalEuler = ToEuler(ToQuat(property.original));
    property.value = property.original;
    properties.push_back(std::move(property));
    return static_cast<int>(properties.size() - 1);
}

// Returns the current value widened to four floats, or zeros when the object or component is gone.
glm::vec4 AnimatedProperties::Read(const Property& property) {
    GameObject* object = property.object.Get();
    if (!object) return glm::vec4(0.0f);
    const Transform& transform = object->GetTransform();
    switch (property.kind) {
        case Kind::Position:
            return glm::vec4(transform.LocalPosition(), 0.0f);
        case Kind::Rotation:
            return FromQuat(transform.LocalRotation());
        case Kind::Scale:
            return glm::vec4(transform.LocalScale(), 0.0f);
        case Kind::Number:
            break;
    }
    if (!property.component) return glm::vec4(0.0f);
    // The part is tested before the field kind, because a vector or colour kind has no case in the
    // switch below.
    if (property.part >= 0)
        return glm::vec4(static_cast<const float*>(property.address)[property.part], 0, 0, 0);
    switch (property.fieldKind) {
        case FieldKind::Float:
            return glm::vec4(*static_cast<const float*>(property.address), 0, 0, 0);
        case FieldKind::Double:
            return glm::vec4(static_cast<float>(*static_cast<const double*>(property.address)), 0, 0, 0);
        case FieldKind::Integer:
            return glm::vec4(static_cast<float>(*static_cast<const int*>(property.address)), 0, 0, 0);
        case FieldKind::Bool:
            return glm::vec4(*static_cast<const bool*>(property.address) ? 1.0f : 0.0f, 0, 0, 0);
        default:
            return glm::vec4(0.0f);
    }
}

// The reverse of Read; a destroyed object or component makes it do nothing.
void AnimatedProperties::Write(const Property& property, const glm::vec4& value) {
    GameObject* object = property.object.Get();
    if (!object) return;
    Transform& transform = object->GetTransform();
    switch (property.kind) {
        case Kind::Position:
            transform.SetLocalPosition(glm::vec3(value));
            return;
        case Kind::Rotation:
            transform.SetLocalRotation(ToQuat(value));
            return;
        case Kind::Scale:
            transform.SetLocalScale(glm::vec3(value));
            return;
        case Kind::Number:
            break;
    }
    if (!property.component) return;
    if (property.part >= 0) {
        static_cast<float*>(property.address)[property.part] = value.x;
        return;
    }
    switch (property.fieldKind) {
        case FieldKind::Float:
            *static_cast<float*>(property.address) = value.x;
            break;
        case FieldKind::Double:
            *static_cast<double*>(property.address) = value.x;
            break;
        // Blended values are rounded to the nearest whole number, halves away from zero: 2.5 is
        // written as 3, where a plain cast would give 2.
        case FieldKind::Integer:
            *static_cast<int*>(property.address) = static_cast<int>(std::lround(value.x));
            break;
        // Booleans blend as 0 and 1 and turn true only above the midpoint, so an even blend of
        // both gives false.
        case FieldKind::Bool:
            *static_cast<bool*>(property.address) = value.x > 0.5f;
            break;
        default:
            break;
    }
}

glm::vec4 AnimatedProperties::SampleSet(const ClipCurveSet& set, const Property& property, float time) const {
    // Starting from the rest value means a set with a curve for x alone leaves y and z as they
    // were at binding.
    glm::vec4 result = property.original;
    switch (set.channel) {
        case AnimatedChannel::Position:
        case AnimatedChannel::Scale:
        case AnimatedChannel::Number:
        case AnimatedChannel::Rotation:
            for (int i = 0; i < 4; ++i)
                if (set.has[i]) result[i] = set.curves[i].Evaluate(time);
            // Four separately evaluated curves need not form a unit quaternion.
            if (set.channel == AnimatedChannel::Rotation) {
                float length = glm::length(result);
                result = length > 0.0f ? result / length : FromQuat(IdentityRotation());
            }
            return result;
        case AnimatedChannel::EulerRotation: {
            glm::vec3 euler = property.originalEuler;
            for (int i = 0; i < 3; ++i)
                if (set.has[i]) euler[i] = set.curves[i].Evaluate(time);
            return FromQuat(FromEuler(euler));
        }
    }
    return result;
}

// Starts a frame from the rest values without touching the objects, so nothing carries over from
// the last pose.
void AnimatedProperties::Begin() {
    for (Property& property : properties) {
        property.value = property.original;
        property.driven = false;
        // No layer may be numbered -1, since that stamp means not yet sampled in this frame.
        property.layerStamp = -1;
    }
    touched.clear();
}

// Adds one clip to a layer as a running weighted average. For numbers 0, 3 and 8 with weights 0.5,
// 0.25 and 0.25, the second mixes in by 0.25/0.75 to give 1, and the third by 0.25/1 to give 2.75.
void AnimatedProperties::Sample(const AnimationClip& clip, const std::vector<int>& binding, float time,
                                float weight, int layer) {
    if (weight <= 0.0f) return;
    const std::size_t count = std::min(binding.size(), clip.curves.size());
    for (std::size_t i = 0; i < count; ++i) {
        int index = binding[i];
        if (index < 0) continue;
        Property& property = properties[static_cast<std::size_t>(index)];
        glm::vec4 sampled = SampleSet(clip.curves[i], property, time);
        // The first sample of a layer replaces whatever an earlier layer left here and lists the
        // property for EndLayer, once per layer.
        if (property.layerStamp != layer) {
            property.layerStamp = layer;
            property.layerValue = sampled;
            property.layerWeight = weight;
            touched.push_back(index);
        } else {
            float total = property.layerWeight + weight;
            property.layerValue = Mix(property.kind, property.layerValue, sampled, weight / total);
            property.layerWeight = total;
        }
    }
}

// Lays the finished layer over the result of the layers before it, or over the rest value if there
// are none.
void AnimatedProperties::EndLayer(int layer, float layerWeight) {
    for (int index : touched) {
        Property& property = properties[static_cast<std::size_t>(index)];
        if (property.layerStamp != layer) continue;
        // Clip weights that add up to less than 1 weaken the layer: a layer weight of 0.5 with
        // clips totalling 0.5 moves the value a quarter of the way. Totals above 1 count as 1.
        float weight = std::clamp(layerWeight, 0.0f, 1.0f) * std::min(property.layerWeight, 1.0f);
        if (weight <= 0.0f) continue;
        property.value = Mix(property.kind, property.value, property.layerValue, weight);
        property.driven = true;
    }
    // The list belongs to one layer, so the next starts empty.
    touched.clear();
}

// A property that stops being driven is written back to rest once, and then left alone so that
// other code can change it.
void AnimatedProperties::Apply() {
    for (Property& property : properties) {
        if (property.driven)
            Write(property, property.value);
        else if (property.drivenLastFrame)
            Write(property, property.original);
        property.drivenLastFrame = property.driven;
    }
}

// Writes at full weight and leaves the driven flags as they are, so Apply and Reset do not restore
// a property that only this method has written.
void AnimatedProperties::SampleAndApply(const AnimationClip& clip, const std::vector<int>& binding,
                                        float time) {
    const std::size_t count = std::min(binding.size(), clip.curves.size());
    for (std::size_t i = 0; i < count; ++i) {
        int index = binding[i];
        if (index < 0) continue;
        const Property& property = properties[static_cast<std::size_t>(index)];
        Write(property, SampleSet(clip.curves[i], property, time));
    }
}

}  // namespace engine
