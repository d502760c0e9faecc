#pragma once

#include <glm/glm.hpp>

#include <deque>
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// The properties the clips of one animated object drive, resolved once against its hierarchy, with
// each property's own value from before animation (what a property returns to when no clip drives it).
// A frame: Begin, then Blend each clip sample with its weight, layer by layer, then Apply.
class AnimatedProperties {
public:
    enum class Kind { Position, Rotation, Scale, Number };

    struct Property {
        Kind kind = Kind::Position;
        Ref<GameObject> object;  // whose transform, or whose component
        Ref<Component> component;
        void* address = nullptr;  // the number field inside component
        FieldKind fieldKind = FieldKind::Float;
        int part = -1;  // which float of a vector or colour field; -1: the field itself
        glm::vec4 original{0.0f};
        glm::vec3 originalEuler{0.0f};  // of a rotation, for Euler curves that give only some angles
        glm::vec4 value{0.0f};
        // Per frame: the layer being built, its accumulated weight, and whether any layer drove it.
        glm::vec4 layerValue{0.0f};
        float layerWeight = 0.0f;
        int layerStamp = -1;
        bool driven = false;
        bool drivenLastFrame = false;
    };

    // Forgets every binding; the next Bind resolves against root afresh.
    void Reset(GameObject* root);
    GameObject* Root() const { return root.Get(); }

    // Which property each curve set of the clip drives (-1: none; a missing path or field is logged once
    // per clip with its file and JSON path). Kept per clip; the reference stays valid until Reset.
    const std::vector<int>& Bind(const AnimationClip& clip);

    void Begin();
    // Samples the clip at its local time into the current layer, with the weight of that state.
    void Sample(const AnimationClip& clip, const std::vector<int>& binding, float time, float weight,
                int layer);
    // Folds the layer built so far into the result with the layer's weight (override).
    void EndLayer(int layer, float layerWeight);
    // Writes every driven property, and puts back the original of one driven last frame but not now.
    void Apply();
    // Writes the sampled values straight away, with no blending (a legacy clip's Sample).
    void SampleAndApply(const AnimationClip& clip, const std::vector<int>& binding, float time);

    std::size_t Count() const { return properties.size(); }
    const Property& At(std::size_t index) const { return properties[index]; }

private:
    int Resolve(const ClipCurveSet& set);
    static glm::vec4 Read(const Property& property);
    static void Write(const Property& property, const glm::vec4& value);
    glm::vec4 SampleSet(const ClipCurveSet& set, const Property& property, float time) const;

    Ref<GameObject> root;
    std::vector<Property> properties;
    // A deque: callers keep pointers to the maps it hands out.
    std::deque<std::pair<const AnimationClip*, std::vector<int>>> bindings;
    std::vector<int> touched;  // properties sampled into the current layer
};

}  // namespace engine
