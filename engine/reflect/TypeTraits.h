/*
 * Lets templates test at compile time whether a type is a Ref, a shared_ptr, a vector or
 * string-like, and, for the first three, read out the type it holds. The tests match exact types,
 * so a const-qualified or reference type gives false.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace engine::detail {

template <class T>
struct IsRefType : std::false_type {};
template <class T>
struct IsRefType<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsSharedPtrType : std::false_type {};
template <class T>
struct IsSharedPtrType<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsVectorType : std::false_type {};
template <class T, class A>
struct IsVectorType<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
inline constexpr bool IsStringLike = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                                     std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

// The address of the whole object, so handles to one asset seen as different classes compare equal.
template <class T>
const void* Identity(const T* pointer) {
    if (!pointer) return nullptr;
    // dynamic_cast to void needs a polymorphic type and yields the start of the most derived
    // object, whichever base the pointer came through. Other types keep the address given.
    if constexpr (std::is_polymorphic_v<T>)
        return dynamic_cast<const void*>(pointer);
    else
        return static_cast<const void*>(pointer);
}

}  // namespace engine::detail
