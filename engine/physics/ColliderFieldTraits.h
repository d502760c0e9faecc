#pragma once

// The data form of collider measures: that of the value they hold. Included where colliders are
// registered.

#include <utility>
#include <vector>

#include "engine/physics/ColliderField.h"
#include "engine/physics/HeightfieldCollider.h"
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

// A grid's heights read and write as the list of numbers they are.
template <>
struct FieldTraits<HeightSamples> {
    static constexpr FieldKind kind = FieldKind::List;
    static bool Read(const Json& json, HeightSamples& value, JsonReader& reader) {
        std::vector<float> read;
        if (!FieldTraits<std::vector<float>>::Read(json, read, reader)) return false;
        value = HeightSamples(std::move(read));
        return true;
    }
    static Json Write(const HeightSamples& value, JsonWriter& writer) {
        return FieldTraits<std::vector<float>>::Write(value, writer);
    }
};

}  // namespace engine
