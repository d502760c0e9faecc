/*
 * Adds dictionary save values on top of SaveValue, which does the loading and saving through a
 * shared pointer. Once the base has read the stored text, a hook builds the list form from the
 * result. The final classes at the end fix the key and value types, giving each pairing a distinct
 * class to register and compare.
 */
#pragma once

#include <memory>
#include <string>

#include "game/save/SaveValue.h"
#include "game/save/SerializableDictionary.h"

namespace Zelk::Save {

// A save value holding a dictionary, stored as the plain dictionary's JSON. It keeps a copy in list
// form (dictionaryValue) for tools that show a dictionary as a list.
template <class K, class V>
class SaveValueDictionary : public SaveValue<std::shared_ptr<Serialization::Dictionary<K, V>>> {
public:
    // Reflects what was loaded at initialisation; SetValue and in-place edits act on Value(), not
    // on this copy.
    const Serialization::SerializableDictionary<K, V>& DictionaryValue() const { return dictionaryValue; }

protected:
    // Protected, so only derived classes can be constructed.
    SaveValueDictionary() = default;

    // Called once, at the end of Initialize, when Value() is already filled in.
    void OnInitializeComplete() override {
        SaveValue<std::shared_ptr<Serialization::Dictionary<K, V>>>::OnInitializeComplete();
        // A null pointer, as when nothing is stored, leaves the list form default-constructed. The
        // this-> is needed because the base class depends on K and V.
        if (const auto& loaded = this->Value())
            dictionaryValue = Serialization::SerializableDictionary<K, V>::FromDictionary(*loaded);
    }

private:
    Serialization::SerializableDictionary<K, V> dictionaryValue;
};

// Text keys.
class SaveValueDictionaryStringBool final : public SaveValueDictionary<std::string, bool> {};
class SaveValueDictionaryStringString final : public SaveValueDictionary<std::string, std::string> {};
class SaveValueDictionaryStringInt final : public SaveValueDictionary<std::string, int> {};
class SaveValueDictionaryStringFloat final : public SaveValueDictionary<std::string, float> {};
class SaveValueDictionaryStringDouble final : public SaveValueDictionary<std::string, double> {};
class SaveValueDictionaryStringVector3 final : public SaveValueDictionary<std::string, glm::vec3> {};
class SaveValueDictionaryStringVector2 final : public SaveValueDictionary<std::string, glm::vec2> {};
// 32-bit whole-number keys.
class SaveValueDictionaryIntBool final : public SaveValueDictionary<int, bool> {};
// A class added here is found by tag only after RegisterSaveTypes lists it too.
class SaveValueDictionaryIntString final : public SaveValueDictionary<int, std::string> {};
class SaveValueDictionaryIntInt final : public SaveValueDictionary<int, int> {};
class SaveValueDictionaryIntFloat final : public SaveValueDictionary<int, float> {};
class SaveValueDictionaryIntDouble final : public SaveValueDictionary<int, double> {};
class SaveValueDictionaryIntVector3 final : public SaveValueDictionary<int, glm::vec3> {};
class SaveValueDictionaryIntVector2 final : public SaveValueDictionary<int, glm::vec2> {};

}  // namespace Zelk::Save
