#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

namespace detail {
// Counts writes to every collider's measures, so the physics looks at shapes again only after one.
inline std::uint64_t colliderEdits = 0;
}  // namespace detail

// A measure of a collider (a size, a radius, the trigger flag, the mesh). It reads as its value;
// assigning it a new value tells the physics that a shape may have changed, so queries can skip every
// collider while nothing changed. A change made inside the value (a size's x alone, a mesh reset) is
// seen at the next fixed step; assign a whole value for queries to see it at once.
template <class T>
class ColliderField {
public:
    ColliderField() = default;
    ColliderField(const T& initial) : value(initial) {}

    ColliderField& operator=(const T& newValue) {
        value = newValue;
        ++detail::colliderEdits;
        return *this;
    }

    operator const T&() const { return value; }
    const T& Get() const { return value; }

    friend bool operator==(const ColliderField& a, const T& b) { return a.value == b; }
    friend bool operator==(const ColliderField& a, const ColliderField& b) { return a.value == b.value; }

private:
    T value{};
};

// A measure held as a class (a vector, a mesh pointer) is one, so its members and operators work as
// they do on the value.
template <class T>
    requires std::is_class_v<T>
class ColliderField<T> : public T {
public:
    ColliderField() = default;
    ColliderField(const T& initial) : T(initial) {}

    ColliderField& operator=(const T& newValue) {
        T::operator=(newValue);
        ++detail::colliderEdits;
        return *this;
    }

    const T& Get() const { return *this; }
    // Emptying a held pointer is a change as well.
    void reset()
        requires requires(T& held) { held.reset(); }
    {
        T::reset();
        ++detail::colliderEdits;
    }
};

}  // namespace engine
