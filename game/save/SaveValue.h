#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/reflect/DataObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/save/ISaveValueVariant.h"
#include "game/save/SaveJson.h"
#include "game/save/Serializer.h"

namespace Zelk::Save {

// SaveValue<> is the abstract base of every save value; SaveValue<T> holds a T. (C++ cannot give a
// class and a class template one name, so the base is the template's void case.)
template <class T = void>
class SaveValue;

// One value that outlives the app, kept in the preference store as JSON text under its key. Created
// only through the factories below, which initialise it: it reads its stored text once, and registers
// with the save manager. Only a populated value (found in the store, loaded, assigned or grabbed) is
// ever written. Writes reach the store's memory at once; SaveManager's sweep flushes them to disk.
template <>
class SaveValue<void> : public engine::DataObject, public std::enable_shared_from_this<SaveValue<void>> {
public:
    const std::string& SaveKey() const { return saveKey; }
    // The declaring field's name, for people reading a list of values.
    const std::string& Description() const { return description; }
    void SetDescription(std::string text) { description = std::move(text); }
    // While set, assignments are ignored and nothing is written (ResetValue still deletes the key).
    bool BlockChanges() const { return blockChanges; }
    void SetBlockChanges(bool block) { blockChanges = block; }
    // When set, every accepted assignment writes the value at once.
    bool SaveOnChangeValue() const { return saveOnChangeValue; }
    void SetSaveOnChangeValue(bool save) { saveOnChangeValue = save; }
    bool IsPopulated() const { return isPopulated; }

    // Sets the key, registers with the save manager's all-values registry, then reads the stored value.
    void Initialize(const std::string& key);

    // The bulk-save entry: asks the grab function, if any, then writes the value if it is populated.
    // Throws when the value cannot be serialized.
    virtual void Save() = 0;
    // Assigns the stored value.
    virtual void Load() = 0;
    // Back to the default, unpopulated, key deleted.
    virtual void ResetValue() = 0;
    // False when a reference-kind value holds no object.
    virtual bool TryGetValueAsObject(Serialization::BoxedValue& value) const = 0;
    // The text in the store under the key; empty when absent.
    virtual std::string GetSerializedValue() const;
    // Stores the text as it is (unless changes are blocked); it is not checked to parse.
    virtual void Save(const std::string& serializedData);

    void OnSetValueForFirstTime() { isPopulated = true; }

    // What the serializer needs to read a tagged value back: the kind this class holds ("List<int>"),
    // and a value of that kind read from its untagged form (throws when it does not fit).
    virtual std::string ValueTypeName(const engine::TypeRegistry& registry) const = 0;
    virtual Serialization::BoxedValue ReadBoxedValue(const Serialization::Json& json,
                                                     engine::JsonReader& reader) const = 0;

    // The managed value under the key when there is one of exactly this class (a different class
    // throws the type-clash error); otherwise a new, initialised one. Null, with the error logged,
    // when the class cannot be created (an abstract class or no save value at all).
    static std::shared_ptr<SaveValue<>> CreateInstance(const engine::TypeInfo& type, const std::string& key);
    template <class V>
    static std::shared_ptr<V> CreateInstance(const std::string& key);
    // Under key + the variant's text (no separator); the variant is registered with the save manager.
    template <class V>
    static std::shared_ptr<V> CreateInstanceVariant(const std::string& key, const ISaveValueVariant& variant);

protected:
    SaveValue() = default;
    // Reads the stored value, once.
    virtual void Initialize() = 0;
    void SetPopulated(bool populated) { isPopulated = populated; }
    static engine::IPreferenceStore& Store() { return engine::PreferenceStore::Current(); }

private:
    static std::shared_ptr<SaveValue<>> CreateInstance(
        std::type_index type, const std::string& typeName,
        const std::function<std::shared_ptr<SaveValue<>>()>& make, const std::string& key);
    static void RegisterVariant(const std::type_info& variantType, const std::string& variant);

    std::string saveKey;
    std::string description;
    bool blockChanges = false;
    bool saveOnChangeValue = false;
    bool isPopulated = false;
};

// A T held in memory and written as Serializer's JSON of it. A reference kind (std::shared_ptr to a
// list, dictionary or record) may hold no object, which is stored as the empty text; code that
// changes the held object in place changes what the next save writes, but that is no assignment.
template <class T>
class SaveValue : public SaveValue<> {
public:
    static constexpr bool IsReferenceKind = Serialization::detail::IsSharedValue<T>;

    using SaveValue<>::Initialize;
    using SaveValue<>::Save;

    const T& Value() const { return value; }
    // The assignment rule: ignored while blocked; populates; saves at once when save-on-change is set.
    void SetValue(T newValue) { OnSetValue(std::move(newValue)); }

    void Save() override {
        if (BlockChanges()) return;
        if (grabSaveValueFunction) {
            try {
                SetValue(grabSaveValueFunction());
                SetPopulated(true);
            } catch (const std::exception& error) {
                engine::Log::Error(
                    "Tried to grab save value function failed, but caught in a try/catch. Setting function "
                    "to "
                    "null now. Error: {}",
                    error.what());
                grabSaveValueFunction = nullptr;
            }
        }
        SaveTypedValue(value);
    }
    void Load() override { SetValue(LoadValue()); }
    void ResetValue() override {
        SetValue(T{});
        SetPopulated(false);
        Store().DeleteKey(SaveKey());
    }
    bool TryGetValueAsObject(Serialization::BoxedValue& boxed) const override {
        if constexpr (IsReferenceKind)
            if (!value) return false;
        boxed = Serialization::BoxedValue::Of<T>(value);
        return true;
    }
    // Save() first asks it for the current value. One that throws is logged once and dropped for good.
    void SetGrabSaveValueFunction(std::function<T()> function) {
        grabSaveValueFunction = std::move(function);
    }

    std::string ValueTypeName(const engine::TypeRegistry& registry) const override {
        return Serialization::SaveJson<T>::TypeName(registry);
    }
    Serialization::BoxedValue ReadBoxedValue(const Serialization::Json& json,
                                             engine::JsonReader& reader) const override {
        T read{};
        Serialization::SaveJson<T>::Read(json, read, reader);
        if constexpr (IsReferenceKind)
            if (!read) Serialization::Fail(reader, "a tagged value cannot be absent");
        return Serialization::BoxedValue::Of<T>(std::move(read));
    }

    // The store holds non-empty text under the key.
    bool HasSaveData() const { return !Store().GetString(SaveKey()).empty(); }
    void OnSetValue(T newValue) {
        if (BlockChanges()) return;
        if (!IsPopulated()) OnSetValueForFirstTime();
        value = std::move(newValue);
        if (SaveOnChangeValue()) SaveTypedValue(value);
    }

protected:
    void Initialize() override {
        if (hasInitialized) return;
        SetPopulated(HasSaveData());
        value = LoadValue();
        hasInitialized = true;
        OnInitializeComplete();
    }
    virtual void OnInitializeComplete() {}

    // Writes only a populated value, and nothing while blocked. (The typed form of Save; a value of
    // text would make a same-named overload clash with Save(serializedData).)
    void SaveTypedValue(const T& toSave) {
        if (BlockChanges() || !IsPopulated()) return;
        if constexpr (IsReferenceKind) {
            if (!toSave) {
                Save(std::string());
                return;
            }
        }
        Save(Serialization::Serializer::Serialize(toSave));
    }

    // The stored value, or the default when there is none or it does not read (logged; the populated
    // flag keeps what it had, so the next save replaces the unreadable text).
    T LoadValue() {
        std::string text = Store().GetString(SaveKey());
        if (text.empty()) return T{};
        try {
            T loaded = Serialization::Serializer::Deserialize<T>(text);
            SetPopulated(true);
            return loaded;
        } catch (const std::exception& error) {
            engine::Log::Error("Could not load the save value '{}'; it keeps its default value: {}",
                               SaveKey(), error.what());
            return T{};
        }
    }

private:
    T value{};
    bool hasInitialized = false;
    std::function<T()> grabSaveValueFunction;
};

template <class V>
std::shared_ptr<V> SaveValue<>::CreateInstance(const std::string& key) {
    static_assert(std::is_base_of_v<SaveValue<>, V> && !std::is_abstract_v<V>,
                  "CreateInstance makes a concrete save value class");
    auto created = CreateInstance(
        std::type_index(typeid(V)),
        Serialization::detail::RegisteredName(engine::TypeRegistry::Instance(), typeid(V)),
        [] { return std::static_pointer_cast<SaveValue<>>(std::make_shared<V>()); }, key);
    // The type matched exactly, or creation threw.
    return std::static_pointer_cast<V>(created);
}

template <class V>
std::shared_ptr<V> SaveValue<>::CreateInstanceVariant(const std::string& key,
                                                      const ISaveValueVariant& variant) {
    std::string variantText = variant.SaveValueVariant();
    auto created = CreateInstance<V>(key + variantText);
    RegisterVariant(typeid(variant), variantText);
    return created;
}

}  // namespace Zelk::Save
