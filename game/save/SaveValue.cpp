/*
 * Holds the untemplated half of save values: initialising, raw text access to the store, creation
 * by key and reading of tagged values. Both public ways to create a value meet in one private
 * CreateInstance, which reuses a managed value or makes a new one and initialises it.
 */
#include "game/save/SaveValue.h"

#include <fmt/format.h>

#include <stdexcept>

#include "game/save/SaveManager.h"

namespace Zelk::Save {

// The key is set first because both the registration and the read that follow depend on it.
void SaveValue<>::Initialize(const std::string& key) {
    saveKey = key;
    // When no shared_ptr owns the object, lock() gives null: registration is skipped, yet the
    // stored value is still read.
    if (auto self = weak_from_this().lock()) SaveManager::RegisterSaveValueInstance(self);
    Initialize();
}

std::string SaveValue<>::GetSerializedValue() const {
    return Store().GetString(saveKey);
}

void SaveValue<>::Save(const std::string& serializedData) {
    if (blockChanges) return;
    Store().SetString(saveKey, serializedData);
}

std::shared_ptr<SaveValue<>> SaveValue<>::CreateInstance(
    std::type_index type, const std::string& typeName,
    const std::function<std::shared_ptr<SaveValue<>>()>& make, const std::string& key) {
    const auto& managed = SaveManager::ManagedSaveValueInstanceLookup();
    if (auto found = managed.find(key); found != managed.end()) {
        const SaveValue<>& existing = *found->second;
        // typeid on a reference gives the object's most derived class, so a related class does not
        // match. With a SaveValueInt managed under "coins", asking for a SaveValueFloat throws.
        // The typed CreateInstance relies on this for its unchecked cast.
        if (std::type_index(typeid(existing)) != type)
            throw std::runtime_error(fmt::format(
                "Tried to get a SaveValue instance of type: {} but the SaveKey: {} returned a type of: {}",
                typeName, key,
                Serialization::detail::RegisteredName(engine::TypeRegistry::Instance(), typeid(existing))));
        return found->second;
    }
    // An empty make means the TypeInfo overload rejected the type.
    std::shared_ptr<SaveValue<>> created = make ? make() : nullptr;
    if (!created) {
        engine::Log::Error(
            "Could not create SaveValue '{}'. Check that its type: {}. has no generic arguments in its "
            "declaration",
            key, typeName);
        return nullptr;
    }
    created->Initialize(key);
    return created;
}

std::shared_ptr<SaveValue<>> SaveValue<>::CreateInstance(const engine::TypeInfo& type,
                                                         const std::string& key) {
    const engine::TypeInfo* base = engine::TypeRegistry::Instance().Find<SaveValue<>>();
    std::function<std::shared_ptr<SaveValue<>>()> make;
    if (base && type.DerivesFrom(*base) && !type.IsComponent()) {
        // Capturing type by reference holds up because make is called before this function
        // returns.
        make = [&type, base]() -> std::shared_ptr<SaveValue<>> {
            std::shared_ptr<void> object = type.CreateShared();
            if (!object) return nullptr;
            auto* value = static_cast<SaveValue<>*>(type.UpcastTo(object.get(), *base));
            // Shares ownership with object while pointing at its SaveValue<> part, whose address
            // may differ.
            return std::shared_ptr<SaveValue<>>(object, value);
        };
    }
    return CreateInstance(type.Type(), type.Name(), make, key);
}

// Lets the header's CreateInstanceVariant template reach SaveManager without including it.
void SaveValue<>::RegisterVariant(const std::type_info& variantType, const std::string& variant) {
    SaveManager::RegisterVariant(variantType, variant);
}

}  // namespace Zelk::Save

namespace Zelk::Serialization::detail {

// Makes a throwaway instance of each concrete class just to ask which kind it holds. These are
// never initialised, so they have no key and read nothing from the store. The first match reads
// the content.
BoxedValue ReadTaggedValue(const std::string& tag, const Json& content, engine::JsonReader& reader) {
    const engine::TypeRegistry& registry = reader.Registry();
    const engine::TypeInfo* base = registry.Find<Save::SaveValue<>>();
    if (base) {
        for (const engine::TypeInfo* type : registry.ConcreteTypesOf(*base)) {
            std::shared_ptr<void> object = type->IsComponent() ? nullptr : type->CreateShared();
            auto* value =
                object ? static_cast<const Save::SaveValue<>*>(type->UpcastTo(object.get(), *base)) : nullptr;
            if (value && value->ValueTypeName(registry) == tag) return value->ReadBoxedValue(content, reader);
        }
    }
    auto scope = reader.Member("$type");
    FailExpected(reader, "the name of a kind of value that a save value holds", Json(tag));
}

}  // namespace Zelk::Serialization::detail
