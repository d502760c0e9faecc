#pragma once

// The data form of collider measures: that of the value they hold. Included where colliders are
// registered.

#include "engine/physics/ColliderField.h"
#include "engine/reflect/FieldTraits.h"

namespace engine {

template <class T>
struct FieldTraits<ColliderField<T>> {
    static constexpr FieldKind kind = FieldTraits<T>::kind;
    static bool Read(const Json& json, ColliderField<T>& field, JsonReader& reader) {
        T value = field.Get();
        if (!FieldTraits<T>::Read(json, value, reader)) return false;
        field = value;
        return true;
    }
    static Json Write(const ColliderField<T>& field, JsonWriter& writer) {
        return FieldTraits<T>::Write(field.Get(), writer);
    }
};

}  // namespace engine
