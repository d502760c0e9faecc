#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Raised when code reaches through an empty handle; the frame loop catches and logs it.
class NullReferenceError : public std::logic_error {
public:
    NullReferenceError() : std::logic_error("The object behind this reference is missing or destroyed") {}
};

// A weak handle to a scene object or component: reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : liveness(LivenessOf(target)), pointer(target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return liveness && liveness->target ? pointer : nullptr; }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    T& Require() const {
        T* target = Get();
        if (!target) throw NullReferenceError();
        return *target;
    }
    explicit operator bool() const { return Get() != nullptr; }

    // Handles compare by target identity; two empty handles are equal, like null references.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    // The handle of the same target seen as another type, empty when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    static std::shared_ptr<detail::Liveness> LivenessOf(T* target) {
        if (!target) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return target->GetLiveness();
        } else {
            // Interfaces reach their object through the run-time type.
            auto* object = dynamic_cast<const Object*>(target);
            return object ? object->GetLiveness() : nullptr;
        }
    }

    std::shared_ptr<detail::Liveness> liveness;
    T* pointer = nullptr;
};

}  // namespace engine
