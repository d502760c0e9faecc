/*
 * Keeps one shared registry of declared save values, creates the values, hands them to their
 * owners and writes them out in sweeps. Declarations come first, since Initialize builds static
 * and known variant values from whatever has been declared by then. Once the first valid scene is
 * up, load, focus and quit hooks are added: each loaded scene has its components' fields filled
 * in, and the other hooks run SaveAll. Variant ids are remembered in a saved registry of their
 * own, so a later start can rebuild those values before any object asks for them.
 */
#include "game/save/SaveManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/scene/SceneHelper.h"
#include "game/scene/SceneLoader.h"
#include "game/ui/AppEventBroadcaster.h"

namespace Zelk::Save {

using General::AppEventBroadcaster;
using Serialization::Dictionary;
using EstablishedVariants = Dictionary<std::string, SaveManager::VariantIdCollection>;

namespace {

// All mutable state sits in this one object, so ClearStaticState can reset it by assigning a fresh
// State.
struct State {
    std::vector<detail::ManagedClass> declarations;
    // Holds positions in declarations rather than pointers, because the vector may move its
    // elements as it grows.
    std::unordered_map<std::type_index, std::size_t> declarationIndex;

    std::shared_ptr<SaveManager::SaveValueEstablishedVariantIdsByType> established;
    Dictionary<std::type_index, SaveManager::SaveValues> single;
    Dictionary<std::type_index, std::map<std::string, SaveManager::SaveValues>> variants;
    // Base key to the class that declared it, used to split a full key back into class and
    // variant.
    Dictionary<std::string, std::type_index> variantBaseKeys;
    // Keyed by full key, base plus variant. Only values in here are written by the sweep.
    Dictionary<std::string, std::shared_ptr<SaveValue<>>> managed;
    // Everything passed to RegisterSaveValueInstance, managed or not. It shares ownership, so a
    // value dropped from managed still lives here and is still reached by Reset and
    // BlockAllChanges.
    std::unordered_map<std::string, std::shared_ptr<SaveValue<>>> all;
    Dictionary<std::string, std::vector<std::type_index>> categories;
    bool initialized = false;

    engine::CallbackToken firstSceneToken = 0;
    engine::CallbackToken beforeLoadToken = 0;
    engine::CallbackToken loadedToken = 0;
    engine::CallbackToken focusToken = 0;
    engine::CallbackToken quitToken = 0;
};

// A function-local static is built on first use, so declarations made early in start-up find a
// constructed State whatever the order of static initialization across files.
State& S() {
    static State state;
    return state;
}

}  // namespace

void detail::ThrowTypeClash(const std::type_info& requested, const SaveValue<>& found) {
    const auto& registry = engine::TypeRegistry::Instance();
    // typeid(found) gives the dynamic class of the object, so the message names what is really
    // held under the key and not the SaveValue base.
    throw std::runtime_error(fmt::format(
        "Tried to get a SaveValue instance of type: {} but the SaveKey: {} returned a type of: {}",
        Serialization::detail::RegisteredName(registry, requested), found.SaveKey(),
        Serialization::detail::RegisteredName(registry, typeid(found))));
}

// ---- Declarations ----

std::size_t SaveManager::DeclareClass(std::type_index type, std::string name,
                                      std::optional<SaveCategoryAttribute> category, bool isVariant) {
    State& s = S();
    // Declaring a class again keeps its index, so indexes held elsewhere stay valid, and drops the
    // old fields so the new list starts empty. isVariant needs no update because it follows from
    // the owner's type alone.
    if (auto found = s.declarationIndex.find(type); found != s.declarationIndex.end()) {
        detail::ManagedClass& declared = s.declarations[found->second];
        declared.name = std::move(name);
        declared.category = std::move(category);
        declared.fields.clear();
        return found->second;
    }
    s.declarations.push_back(detail::ManagedClass{type, std::move(name), std::move(category), isVariant, {}});
    s.declarationIndex.emplace(type, s.declarations.size() - 1);
    return s.declarations.size() - 1;
}

void SaveManager::AddField(std::size_t declaredClass, detail::ManagedField field) {
    auto& fields = S().declarations[declaredClass].fields;
    // A field declared twice under one name is replaced where it stands, which keeps the
    // declaration order and prevents two values for one field.
    auto same =
        std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.name == field.name; });
    if (same != fields.end())
        *same = std::move(field);
    else
        fields.push_back(std::move(field));
}

// The pointer leads into the declarations vector, so it must not be kept across a call to
// DeclareClass, which can reallocate it. An undeclared type gives null.
const detail::ManagedClass* SaveManager::FindDeclared(std::type_index type) {
    State& s = S();
    auto found = s.declarationIndex.find(type);
    return found == s.declarationIndex.end() ? nullptr : &s.declarations[found->second];
}

// The declared name wins because the variant registry is keyed by it. Calls that pass a type_info
// must reach the same entry as calls that pass the declared name.
std::string SaveManager::ClassName(const std::type_info& type) {
    if (const auto* declared = FindDeclared(type)) return declared->name;
    return Serialization::detail::RegisteredName(engine::TypeRegistry::Instance(), type);
}

// ---- Start-up ----

void SaveManager::Initialize() {
    State& s = S();
    if (s.initialized) return;
    // The variant registry has to exist before the values are cached, because that step reads the
    // known ids from it.
    s.established =
        SaveValue<>::CreateInstance<SaveValueEstablishedVariantIdsByType>(EstablishedVariantIdsByTypeSaveKey);
    // Without a dictionary RegisterVariant returns early and no id would be remembered, so an
    // absent one is replaced by an empty one.
    if (!s.established->Value()) s.established->SetValue(std::make_shared<EstablishedVariants>());
    CacheSaveValuesAndInitializeStaticValues();
    s.firstSceneToken = SceneLoader::LoadedFirstValidSceneAction.Add(&SaveManager::OnLoadedFirstValidScene);
    // Set last: if a step above throws, the flag stays false and a later call runs the whole
    // start-up again.
    s.initialized = true;
}

bool SaveManager::IsIntialized() {
    return S().initialized;
}

void SaveManager::CacheSaveValuesAndInitializeStaticValues() {
    State& s = S();
    s.single.clear();
    s.managed.clear();
    s.variants.clear();
    s.categories.clear();
    for (const detail::ManagedClass& declared : s.declarations) {
        // A class without fields is left out of the category list as well as out of the value
        // lookups.
        if (declared.fields.empty()) continue;
        if (declared.category) s.categories[declared.category->Category].push_back(declared.type);
        for (const detail::ManagedField& field : declared.fields) {
            // One declaration that cannot have its value must not keep the others from theirs.
            try {
                // Static fields of a variant class take the other branch, as they have one value
                // and no variant text.
                if (declared.isVariant && !field.isStatic) {
                    // The subscript alone adds the class, so it appears in the lookup even when no
                    // variant is known yet.
                    s.variants[declared.type];
                    if (s.established && s.established->Value()) {
                        auto entry = s.established->Value()->find(declared.name);
                        if (entry != s.established->Value()->end()) {
                            // A copy, because each creation below ends in RegisterVariant, which
                            // works on this same collection and may insert into it and sort it.
                            std::vector<std::string> ids = entry->second.collection;
                            for (const std::string& id : ids)
                                CreateAndCacheVariantSaveValue(declared, field, id);
                        }
                    }
                    // The first class to declare a base key keeps it; a later class with the same
                    // key does not take it over.
                    if (s.variantBaseKeys.find(field.declaration.SaveKey()) == s.variantBaseKeys.end())
                        s.variantBaseKeys.emplace(field.declaration.SaveKey(),
                                                  std::type_index(declared.type));
                } else {
                    // The empty variant leaves the declared key as it is. Per-object fields of
                    // non-variant classes come through here too, and their objects are handed a
                    // value later, in InstantiateManagedSaveValue.
                    auto value = CreateSaveValue(field, "");
                    auto& values = s.single[declared.type];
                    if (!value) continue;
                    values.push_back(value);
                    // Assignment, so when two declarations share a key the later one is the value
                    // the sweep writes.
                    s.managed[value->SaveKey()] = value;
                }
            } catch (const std::exception& error) {
                engine::Log::Error("The save value of {}.{} could not be created: {}", declared.name,
                                   field.name, error.what());
            }
        }
    }
}

// Builds the value under base key plus variant. For a static field it also stores the value in its
// owner; setStatic throws on a value of another class, which leaves the value out of the caller's
// lookups. Per-object values get their save-on-change setting in InstantiateManagedSaveValue, once
// an object holds them.
std::shared_ptr<SaveValue<>> SaveManager::CreateSaveValue(const detail::ManagedField& field,
                                                          const std::string& variant) {
    auto value = field.create(field.declaration.SaveKey() + variant);
    if (!value) return nullptr;
    value->SetDescription(field.name);
    if (field.isStatic) {
        field.setStatic(value);
        value->SetSaveOnChangeValue(field.declaration.SaveOnValueChange());
    }
    return value;
}

// ---- Variants ----

std::shared_ptr<SaveValue<>> SaveManager::CreateAndCacheVariantSaveValue(const detail::ManagedClass& declared,
                                                                         const detail::ManagedField& field,
                                                                         const std::string& variant) {
    State& s = S();
    std::string key = field.declaration.SaveKey() + variant;
    // Objects with the same variant text share one value: with base key "Slot" and variant "3",
    // every request for "Slot3" returns the instance made first. The early return also avoids
    // listing it twice under its variant.
    if (auto found = s.managed.find(key); found != s.managed.end()) return found->second;
    auto value = CreateSaveValue(field, variant);
    auto& values = s.variants[declared.type][variant];
    if (value) {
        values.push_back(value);
        if (s.managed.find(key) == s.managed.end())
            s.managed.emplace(key, std::shared_ptr<SaveValue<>>(value));
    }
    // Runs even when no value was made, so the id is known and creation is tried again at the next
    // start.
    RegisterVariant(declared.name, variant);
    return value;
}

void SaveManager::CreateAndCacheVariantSaveValues(const detail::ManagedClass& declared,
                                                  const std::string& variant) {
    // Only per-object fields have variants: a static field holds one value for the whole class.
    for (const detail::ManagedField& field : declared.fields)
        if (!field.isStatic) CreateAndCacheVariantSaveValue(declared, field, variant);
}

void SaveManager::CreateAndCacheVariantSaveValues(const std::type_info& containingType,
                                                  const std::string& variant) {
    if (const auto* declared = FindDeclared(containingType))
        CreateAndCacheVariantSaveValues(*declared, variant);
}

void SaveManager::RegisterVariant(const std::type_info& containingType, const std::string& variant) {
    RegisterVariant(ClassName(containingType), variant);
}

// Adds an id once and saves at once. A known id returns before the save, so rebuilding stored
// variants at start-up writes nothing. Ids sort as text, not as numbers: "10" comes before "9".
void SaveManager::RegisterVariant(const std::string& className, const std::string& variant) {
    State& s = S();
    if (!s.established || !s.established->Value()) return;
    auto& ids = (*s.established->Value())[className].collection;
    if (std::find(ids.begin(), ids.end(), variant) != ids.end()) return;
    ids.push_back(variant);
    std::sort(ids.begin(), ids.end());
    // The registry is no managed value, so the sweep never writes it: it is written here.
    s.established->Save();
}

// Undoes a variant in both places: its values leave the lookups, and its id leaves the registry so
// the next start does not rebuild it. An unknown variant changes no value, but the registry is
// still saved.
void SaveManager::DeleteVariant(const std::type_info& containingType, const std::string& variant) {
    State& s = S();
    if (auto inner = s.variants.find(std::type_index(containingType)); inner != s.variants.end()) {
        if (auto values = inner->second.find(variant); values != inner->second.end()) {
            for (const auto& value : values->second) {
                // Taking the key out of managed stops the sweep from writing the value again and
                // lets a later request create a new one instead of finding this one. Objects that
                // hold the value keep their pointer to it, now reset.
                s.managed.erase(value->SaveKey());
                value->ResetValue();
            }
            inner->second.erase(values);
        }
    }
    if (!s.established || !s.established->Value()) return;
    auto& registered = *s.established->Value();
    if (auto entry = registered.find(ClassName(containingType)); entry != registered.end())
        std::erase(entry->second.collection, variant);
    s.established->Save();
}

bool SaveManager::TryCreatePossibleVariantFromSaveKey(const std::string& saveKey,
                                                      std::shared_ptr<SaveValue<>>& created) {
    State& s = S();
    created = nullptr;
    // The longest base key that starts the key: "SlotItem" must win over "Slot" for "SlotItem3".
    const std::string* baseKey = nullptr;
    // Stays empty until a base key matches; it is set together with baseKey, so the check on
    // baseKey below covers both.
    std::optional<std::type_index> containingType;
    for (const auto& [base, type] : s.variantBaseKeys) {
        if (saveKey.starts_with(base) && (!baseKey || base.size() > baseKey->size())) {
            baseKey = &base;
            containingType = type;
        }
    }
    if (!baseKey) return false;
    // What follows the base key is the variant text. For "SlotItem3" with base keys "Slot" and
    // "SlotItem", the longer one matches and leaves "3", where "Slot" would have left "Item3".
    std::string variant = saveKey.substr(baseKey->size());
    // Makes the values of all per-object fields of the class, not just the one asked for, and
    // records the variant in the registry.
    if (const auto* declared = FindDeclared(*containingType))
        CreateAndCacheVariantSaveValues(*declared, variant);
    // The class may have several fields, each with its own base key, so the requested value is
    // looked up by its full key. A creation that gave null leaves nothing to find.
    auto found = s.managed.find(saveKey);
    if (found == s.managed.end()) return false;
    created = found->second;
    return true;
}

// ---- Scene loads and per-object fields ----

void SaveManager::OnLoadedFirstValidScene() {
    // These hooks wait for the first valid scene, so no scene load, focus change or quit triggers
    // a sweep before then. The tokens are kept for ClearStaticState to remove them.
    State& s = S();
    s.beforeLoadToken = SceneLoader::BeforeSceneLoadAction.Add(&SaveManager::OnBeforeSceneLoad);
    s.loadedToken = SceneLoader::LoadedSceneAction.Add(&SaveManager::OnLoadedScene);
    s.focusToken = AppEventBroadcaster::ApplicationFocusAction.Add(&SaveManager::OnApplicationFocus);
    s.quitToken = AppEventBroadcaster::ApplicationQuitAction.Add(&SaveManager::OnApplicationQuit);
}

void SaveManager::OnBeforeSceneLoad() {
    SaveAll();
}

void SaveManager::OnLoadedScene() {
    for (auto* component : SceneHelper::GetAllComponentsInActiveScene())
        InitializeObject(*component, component->GetGameObject().Name());
    // Persistent objects are visited again after each scene load. Those already filled are skipped
    // by the check at the top of InstantiateManagedSaveValue.
    for (auto* component : SceneHelper::GetAllComponentsInPersistentScene())
        InitializeObject(*component, component->GetGameObject().Name());
}

void SaveManager::InitializeObject(engine::Component& object, const std::string& objectName) {
    // typeid looks at the object's own dynamic class, so a component derived from a declared class
    // is not found here unless it is declared itself.
    const detail::ManagedClass* declared = FindDeclared(typeid(object));
    if (!declared) return;
    for (const detail::ManagedField& field : declared->fields) {
        if (field.isStatic) continue;
        // Caught per field, so a type clash in one field still lets the object's other fields be
        // filled.
        try {
            InstantiateManagedSaveValue(object, *declared, field, objectName);
        } catch (const std::exception& error) {
            engine::Log::Error("The save value of {}.{} on '{}' could not be filled in: {}", declared->name,
                               field.name, objectName, error.what());
        }
    }
}

void SaveManager::InstantiateManagedSaveValue(engine::Component& object, const detail::ManagedClass& declared,
                                              const detail::ManagedField& field,
                                              const std::string& objectName) {
    // A field that already has a value keeps it, which makes repeated visits harmless and
    // preserves a value the object set up itself.
    if (field.getObject(object)) return;
    std::shared_ptr<SaveValue<>> value;
    // The variant text is read from the object at this moment and becomes part of the key;
    // changing it afterwards does not move the object to another value.
    if (auto* variant = dynamic_cast<ISaveValueVariant*>(&object)) {
        value = CreateAndCacheVariantSaveValue(declared, field, variant->SaveValueVariant());
    } else {
        std::string key = field.declaration.SaveKey();
        // With no declared key, one is built from the object and field names: object "Board" with
        // field "items" gives "BoarditemsSaveKey". Renaming either one therefore changes where the
        // value is stored.
        if (key.empty()) key = objectName + field.name + "SaveKey";
        value = field.create(key);
    }
    if (!value) return;
    // setObject throws if the value is of another class than the field, so the save-on-change
    // setting below is applied only to a value that was accepted.
    field.setObject(object, value);
    value->SetSaveOnChangeValue(field.declaration.SaveOnValueChange());
}

// ---- Saving ----

void SaveManager::SaveAll() {
    // Raised before the values are collected, so listeners can still update values or create
    // variants and have them included in this sweep.
    PreSaveAction.Invoke();
    SaveValues values;
    // The sweep works on its own list of shared pointers, so code run by a Save can add or remove
    // managed values without disturbing the loop or destroying a value in use.
    for (const auto& [key, value] : S().managed) values.push_back(value);
    for (const auto& value : values) {
        // One value that cannot be written must not cost every other change since the last flush.
        try {
            value->Save();
        } catch (const std::exception& error) {
            engine::Log::Error("Could not save the value '{}'; the other values are saved: {}",
                               value->SaveKey(), error.what());
        }
    }
    // Flushed once after all the writes rather than per value. If the flush throws, SavedAllAction
    // is not raised.
    engine::PreferenceStore::Current().Flush();
    SavedAllAction.Invoke();
}

void SaveManager::OnApplicationFocus(bool hasFocus) {
    // Only losing focus saves; regaining it has nothing new to write.
    if (!hasFocus) SaveAll();
}

void SaveManager::OnApplicationQuit() {
    SaveAll();
}

void SaveManager::BlockAllChanges(bool block) {
    // Reaches every registered value, including the unmanaged ones. The setting is not remembered
    // here, so a value registered later is not affected by an earlier call.
    for (const auto& [key, value] : S().all) value->SetBlockChanges(block);
}

void SaveManager::Reset() {
    State& s = S();
    engine::PreferenceStore::Current().DeleteAll();
    // The value objects are reset in place and not recreated, so owners keep valid pointers. A
    // failure is logged per value and the loop goes on.
    for (const auto& [key, value] : s.all) {
        try {
            value->ResetValue();
        } catch (const std::exception& error) {
            engine::Log::Error("Could not reset the save value '{}': {}", key, error.what());
        }
    }
    // As after start-up, the variant registry holds an empty dictionary, so variants can be made again.
    if (s.established && !s.established->Value())
        s.established->SetValue(std::make_shared<EstablishedVariants>());
}

void SaveManager::RegisterSaveValueInstance(const std::shared_ptr<SaveValue<>>& value) {
    // Null is ignored. A second instance with the same key replaces the first in this table, and
    // Reset and BlockAllChanges then reach only the newer one.
    if (value) S().all.insert_or_assign(value->SaveKey(), value);
}

// ---- Lookups ----

const std::shared_ptr<SaveManager::SaveValueEstablishedVariantIdsByType>&
SaveManager::SaveValueEstablishedVariantsByType() {
    return S().established;
}

const Dictionary<std::type_index, SaveManager::SaveValues>&
SaveManager::SingleSaveValuesByContainingTypeLookup() {
    return S().single;
}

const Dictionary<std::type_index, std::map<std::string, SaveManager::SaveValues>>&
SaveManager::VariantSaveValuesByContainingTypeLookup() {
    return S().variants;
}

// A live view, not a copy. Creating or deleting variants changes it, so a loop over it must not do
// either; SaveAll copies the values first for that reason.
const Dictionary<std::string, std::shared_ptr<SaveValue<>>>& SaveManager::ManagedSaveValueInstanceLookup() {
    return S().managed;
}

// Handed out as mutable, so a caller's edits change the shared state directly. The lists are
// rebuilt from the declarations when the values are cached.
Dictionary<std::string, std::vector<std::type_index>>& SaveManager::CategoryContainingTypes() {
    return S().categories;
}

void SaveManager::ClearStaticState() {
    State& s = S();
    // The subscriptions are removed before the state is replaced, because the tokens needed to
    // remove them are stored in it.
    SceneLoader::LoadedFirstValidSceneAction.Remove(s.firstSceneToken);
    SceneLoader::BeforeSceneLoadAction.Remove(s.beforeLoadToken);
    SceneLoader::LoadedSceneAction.Remove(s.loadedToken);
    AppEventBroadcaster::ApplicationFocusAction.Remove(s.focusToken);
    AppEventBroadcaster::ApplicationQuitAction.Remove(s.quitToken);
    PreSaveAction.Clear();
    SavedAllAction.Clear();
    // Drops the declarations too, so classes must be declared again before Initialize can create
    // their values. Static fields of the owners are not cleared and keep their old values alive
    // until new ones are assigned.
    s = State{};
}

}  // namespace Zelk::Save
