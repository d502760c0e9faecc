#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every weak handle to it; cleared when the object is destroyed.
struct Liveness {
    Object* target = nullptr;
};
}  // namespace detail

// Base of everything the engine owns and hands out weak handles to: scene objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const { return instanceId; }
    // False once the object was destroyed for good (end of frame); a pending destroy still reads true.
    bool IsAlive() const { return liveness->target != nullptr; }
    const std::shared_ptr<detail::Liveness>& GetLiveness() const { return liveness; }

    // The name used in logs; scene objects give their own name, components their object's.
    virtual std::string DisplayName() const = 0;

protected:
    friend class Lifecycle;
    // Empties every weak handle. Called once, just before the owner frees the object.
    void MarkDestroyed() { liveness->target = nullptr; }

private:
    std::shared_ptr<detail::Liveness> liveness;
    std::uint64_t instanceId;
};

// Readable class name of a polymorphic object without namespaces ("MergeSlot").
std::string SimpleTypeName(const std::type_info& type);

}  // namespace engine
