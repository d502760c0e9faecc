#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/reflect/DataObject.h"
#include "engine/reflect/TypeTraits.h"

namespace engine {

// Where fields and operation arguments that name an asset by its resources path find it. The resources
// folder (engine/data) sits above reflection, so it fills this in on a registry when the core types are
// registered (RegisterEngineCoreTypes); a registry without one finds no asset. TypeRegistry::LoadAsset<T> is
// the typed way in.
class IAssetLookup {
public:
    // Sees a loaded data object as the class asked for; null when it is another class. Given only for
    // data object classes, which load by their file's "type" rather than by a loader of their own.
    using FromDataObject = void* (*)(DataObject* object);

    virtual ~IAssetLookup() = default;
    // The asset of this kind at path, loaded once and then shared; null when there is none. Anything
    // worse than a missing file (a malformed one, a data object of another class) is logged here.
    virtual std::shared_ptr<void> Load(const std::type_info& kind, const std::string& path,
                                       FromDataObject fromDataObject) = 0;
    // The path an asset was loaded from, by the address of the whole object (detail::Identity); none for
    // an asset made in code.
    virtual std::optional<std::string> PathOf(const void* identity) const = 0;
};

namespace detail {
template <class T>
void* FromDataObject(DataObject* object) {
    return dynamic_cast<T*>(object);
}

template <class T>
constexpr IAssetLookup::FromDataObject DataObjectCastFor() {
    if constexpr (std::is_base_of_v<DataObject, T>)
        return &FromDataObject<T>;
    else
        return nullptr;
}
}  // namespace detail

}  // namespace engine
