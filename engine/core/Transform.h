#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Placement of a scene object: local position, rotation and scale relative to its parent, and the
// parent and children in sibling order. +X is right, +Y up, +Z forward. World values are cached and
// recomputed when the object or an ancestor moves.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Owner() const { return *owner; }

    glm::vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& value);
    glm::quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& value);
    glm::vec3 LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& value);
    glm::vec3 LocalEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& value);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& value);
    glm::vec3 EulerAngles() const;  // degrees
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 Forward() const;  // world +Z of this object
    glm::vec3 Up() const;
    glm::vec3 Right() const;
    void SetForward(const glm::vec3& direction);
    // Turns +Z towards the target point, keeping +Y as close to worldUp as it can.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& offset, bool relativeToSelf = true);
    void Rotate(const glm::vec3& eulerDegrees, bool relativeToSelf = true);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    glm::vec3 TransformVector(const glm::vec3& vector) const;  // rotation and scale
    glm::vec3 InverseTransformVector(const glm::vec3& vector) const;

    Transform* Parent() const { return parent; }
    // Moves this object under the new parent (null: to the scene root, as last root). With
    // worldPositionStays the world placement is kept and the local values change.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too

    std::size_t ChildCount() const { return children.size(); }
    Transform* GetChild(std::size_t index) const {
        return index < children.size() ? children[index] : nullptr;
    }
    const std::vector<Transform*>& Children() const { return children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // The first descendant with this name; "a/b" walks a path of child names.
    Transform* Find(std::string_view path) const;

    // Change tracking, so systems that mirror placements (physics) look only at what moved.
    // WorldRevision changes whenever this object's world matrix may have changed (it, an ancestor, or
    // its parent changed) since the revision was last read; reading it brings the matrix up to date.
    std::uint32_t WorldRevision() const {
        LocalToWorldMatrix();
        return revision;
    }
    // Counts placement and layer changes of every object since the program started; unchanged means
    // nothing moved whose revision was read since.
    static std::uint64_t ChangeEpoch() { return changeEpoch; }
    static void NoteChange() { ++changeEpoch; }

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void AttachChild(Transform* child, int index);
    void DetachChild(Transform* child);

    GameObject* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    glm::vec3 localPosition{0};
    glm::quat localRotation{1, 0, 0, 0};
    glm::vec3 localScale{1};
    mutable glm::mat4 localToWorld{1};
    mutable bool dirty = true;
    std::uint32_t revision = 0;
    static inline std::uint64_t changeEpoch = 0;
};

}  // namespace engine
