#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "game/save/ISaveValueVariant.h"
#include "game/save/ManagedSaveValueAttribute.h"
#include "game/save/SaveValue.h"
#include "game/save/SaveValueDictionary.h"

namespace Zelk::Save {

template <class Owner>
class ManagedSaveValueDeclarations;

namespace detail {
// One declared field: how to make its value and where the value goes.
struct ManagedField {
    std::string name;
    bool isStatic = false;
    ManagedSaveValueAttribute declaration{"", false};
    std::function<std::shared_ptr<SaveValue<>>(const std::string& key)> create;
    std::function<void(const std::shared_ptr<SaveValue<>>& value)> setStatic;
    std::function<std::shared_ptr<SaveValue<>>(engine::Component& object)> getObject;
    std::function<void(engine::Component& object, const std::shared_ptr<SaveValue<>>& value)> setObject;
};
// One class with its managed fields, in declaration order.
struct ManagedClass {
    std::type_index type;
    std::string name;
    std::optional<SaveCategoryAttribute> category;
    bool isVariant = false;
    std::vector<ManagedField> fields;
};
// The type-clash error, for a managed value that is not of the declared class.
[[noreturn]] void ThrowTypeClash(const std::type_info& requested, const SaveValue<>& found);
}  // namespace detail

// Creates every declared save value, hands each owner its value, keeps per-object variants apart and
// saves everything in one sweep (then one flush of the store) when the app loses focus, before every
// scene load and when it quits.
//
// Declaring managed fields. An owner declares its fields once, from its module's type registration
// function (run before the load-time initializers), in the order it declares them:
//
//     // static std::shared_ptr<SaveValueDateTime> SavedIdleDateTime;            (IdleTimeManager)
//     // std::shared_ptr<SaveValueMergeItemInfos> saveValueMergeItemInfos;       (MergeItemManager)
//     SaveManager::Declare<IdleTimeManager>("IdleTimeManager", SaveCategoryAttribute{"Idle Time"})
//         .Static("SavedIdleDateTime", &IdleTimeManager::SavedIdleDateTime, {"IdleDateTimeSaveKey", true});
//     SaveManager::Declare<Merge::MergeItemManager>("MergeItemManager")
//         .PerObject("saveValueMergeItemInfos", &Merge::MergeItemManager::saveValueMergeItemInfos,
//                    {"MergeItemInfosSaveKey", false});
//
// A static field gets its value at start-up; a field of a scene component gets its value after the
// component's scene has loaded, before the component's first frame. Only fields declared for a
// component's own class are filled, not those of its base classes. A class implementing
// ISaveValueVariant gets one value per object, keyed by the base key followed by the object's variant
// text. The class name given is the one the variant registry stores, so it must stay the same across
// versions. Private fields are declared from a static member of the owner.
class SaveManager {
public:
    // The variant ids established for one class.
    struct VariantIdCollection {
        std::vector<std::string> collection;
    };
    // Class name to the variant ids established for it: {"MergeSlot":{"collection":["10","9"]}}.
    class SaveValueEstablishedVariantIdsByType final
        : public SaveValueDictionary<std::string, VariantIdCollection> {};

    using SaveValues = std::vector<std::shared_ptr<SaveValue<>>>;

    static constexpr const char* EstablishedVariantIdsByTypeSaveKey = "EstablishedVariantIdsByTypeSaveKey";

    // Raised at the start of every sweep, and at its end.
    static inline engine::CallbackList<> PreSaveAction;
    static inline engine::CallbackList<> SavedAllAction;

    // Starts (or, for a class declared before, restarts) the declarations of one class.
    template <class Owner>
    static ManagedSaveValueDeclarations<Owner> Declare(
        std::string className, std::optional<SaveCategoryAttribute> category = std::nullopt);

    // Load-time initializer: the variant registry, every static value, the first-scene subscription.
    // Returns at once when it has run.
    static void Initialize();
    static bool IsIntialized();

    static void CreateAndCacheVariantSaveValues(const std::type_info& containingType,
                                                const std::string& variant);
    static void RegisterVariant(const std::type_info& containingType, const std::string& variant);
    static void DeleteVariant(const std::type_info& containingType, const std::string& variant);
    // For a key made of a variant class's base key and a variant (a snapshot's key): makes that
    // variant's values and gives the one under the key. False when no base key starts the key or the
    // variant's values hold no value under it.
    static bool TryCreatePossibleVariantFromSaveKey(const std::string& saveKey,
                                                    std::shared_ptr<SaveValue<>>& created);
    static void BlockAllChanges(bool block);
    // Deletes every stored key and returns every value to its default, unpopulated. No flush: the empty
    // store reaches disk at the next sweep.
    static void Reset();
    static void RegisterSaveValueInstance(const std::shared_ptr<SaveValue<>>& value);
    // Forgets every declaration, value and subscription, as at program start: the static reset, not
    // the player's reset of the game (Reset).
    static void ClearStaticState();
    // The sweep: PreSaveAction, Save() of every managed value, one flush, SavedAllAction. A value that
    // fails to save is logged and the others are still saved.
    static void SaveAll();

    static const std::shared_ptr<SaveValueEstablishedVariantIdsByType>& SaveValueEstablishedVariantsByType();
    // Values of static fields and of per-object fields of non-variant classes, by declaring class.
    static const Serialization::Dictionary<std::type_index, SaveValues>&
    SingleSaveValuesByContainingTypeLookup();
    // Values of variant classes, by class, then by variant text in ascending order.
    static const Serialization::Dictionary<std::type_index, std::map<std::string, SaveValues>>&
    VariantSaveValuesByContainingTypeLookup();
    // Every managed value by its full key: what the sweep saves and a snapshot takes.
    static const Serialization::Dictionary<std::string, std::shared_ptr<SaveValue<>>>&
    ManagedSaveValueInstanceLookup();
    static Serialization::Dictionary<std::string, std::vector<std::type_index>>& CategoryContainingTypes();

private:
    template <class Owner>
    friend class ManagedSaveValueDeclarations;

    static std::size_t DeclareClass(std::type_index type, std::string name,
                                    std::optional<SaveCategoryAttribute> category, bool isVariant);
    static void AddField(std::size_t declaredClass, detail::ManagedField field);

    static void OnLoadedFirstValidScene();
    static void OnBeforeSceneLoad();
    static void OnLoadedScene();
    static void OnApplicationFocus(bool hasFocus);
    static void OnApplicationQuit();
    static void CacheSaveValuesAndInitializeStaticValues();
    static std::shared_ptr<SaveValue<>> CreateSaveValue(const detail::ManagedField& field,
                                                        const std::string& variant);
    static std::shared_ptr<SaveValue<>> CreateAndCacheVariantSaveValue(const detail::ManagedClass& declared,
                                                                       const detail::ManagedField& field,
                                                                       const std::string& variant);
    static void CreateAndCacheVariantSaveValues(const detail::ManagedClass& declared,
                                                const std::string& variant);
    static void RegisterVariant(const std::string& className, const std::string& variant);
    static void InitializeObject(engine::Component& object, const std::string& objectName);
    static void InstantiateManagedSaveValue(engine::Component& object, const detail::ManagedClass& declared,
                                            const detail::ManagedField& field, const std::string& objectName);
    static const detail::ManagedClass* FindDeclared(std::type_index type);
    static std::string ClassName(const std::type_info& type);
};

// The fields one class declares; see SaveManager.
template <class Owner>
class ManagedSaveValueDeclarations {
public:
    // A static field of the class: std::shared_ptr<V> Owner::Field.
    template <class V>
    ManagedSaveValueDeclarations& Static(std::string fieldName, std::shared_ptr<V>* field,
                                         ManagedSaveValueAttribute declaration) {
        detail::ManagedField managed;
        managed.name = std::move(fieldName);
        managed.isStatic = true;
        managed.declaration = std::move(declaration);
        managed.create = &Create<V>;
        managed.setStatic = [field](const std::shared_ptr<SaveValue<>>& value) { *field = Cast<V>(value); };
        SaveManager::AddField(declaredClass, std::move(managed));
        return *this;
    }

    // A field of each object of the class (a scene component), declared by the class itself.
    template <class V, class C>
    ManagedSaveValueDeclarations& PerObject(std::string fieldName, std::shared_ptr<V> C::* field,
                                            ManagedSaveValueAttribute declaration) {
        static_assert(std::is_same_v<C, Owner>,
                      "A per-object field is declared by the class that declares it");
        static_assert(std::is_base_of_v<engine::Component, Owner>,
                      "Per-object fields belong to scene components");
        detail::ManagedField managed;
        managed.name = std::move(fieldName);
        managed.declaration = std::move(declaration);
        managed.create = &Create<V>;
        managed.getObject = [field](engine::Component& object) -> std::shared_ptr<SaveValue<>> {
            auto* owner = dynamic_cast<Owner*>(&object);
            return owner ? std::shared_ptr<SaveValue<>>(owner->*field) : nullptr;
        };
        managed.setObject = [field](engine::Component& object, const std::shared_ptr<SaveValue<>>& value) {
            if (auto* owner = dynamic_cast<Owner*>(&object)) owner->*field = Cast<V>(value);
        };
        SaveManager::AddField(declaredClass, std::move(managed));
        return *this;
    }

private:
    friend class SaveManager;
    explicit ManagedSaveValueDeclarations(std::size_t declaredClass) : declaredClass(declaredClass) {}

    template <class V>
    static std::shared_ptr<SaveValue<>> Create(const std::string& key) {
        return SaveValue<>::CreateInstance<V>(key);
    }
    // A value found under the key may have been made for another declaration of that key.
    template <class V>
    static std::shared_ptr<V> Cast(const std::shared_ptr<SaveValue<>>& value) {
        auto typed = std::dynamic_pointer_cast<V>(value);
        if (value && !typed) detail::ThrowTypeClash(typeid(V), *value);
        return typed;
    }

    std::size_t declaredClass;
};

template <class Owner>
ManagedSaveValueDeclarations<Owner> SaveManager::Declare(std::string className,
                                                         std::optional<SaveCategoryAttribute> category) {
    return ManagedSaveValueDeclarations<Owner>(DeclareClass(typeid(Owner), std::move(className),
                                                            std::move(category),
                                                            std::is_base_of_v<ISaveValueVariant, Owner>));
}

}  // namespace Zelk::Save
