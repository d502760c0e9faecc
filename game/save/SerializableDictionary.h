#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/save/SaveJson.h"

namespace Zelk::Serialization {

// A key and its value as a dictionary stored as a list holds them.
template <class TKey, class TValue>
struct SerializableKeyValuePair {
    TKey Key{};
    TValue Value{};

    SerializableKeyValuePair() = default;
    SerializableKeyValuePair(TKey key, TValue value) : Key(std::move(key)), Value(std::move(value)) {}
    void SetValue(TValue value) { Value = std::move(value); }
};

template <class TKey = void, class TValue = void>
class SerializableDictionary;

// The non-generic base every serializable dictionary shares, so one can be recognised without its types.
template <>
class SerializableDictionary<void, void> {
public:
    virtual ~SerializableDictionary() = default;
};

// A dictionary kept as a list of pairs in insertion order, so that a tool can show and store it as a
// list. Lookups go through a key-to-position map built on first use and rebuilt after every read.
template <class TKey, class TValue>
class SerializableDictionary : public SerializableDictionary<> {
public:
    using Pair = SerializableKeyValuePair<TKey, TValue>;

    // A new one filled in the dictionary's enumeration order.
    static SerializableDictionary FromDictionary(const Dictionary<TKey, TValue>& dictionary) {
        SerializableDictionary result;
        for (const auto& [key, value] : dictionary) result.Add(key, value);
        return result;
    }
    // A key met twice keeps its first value.
    static Dictionary<TKey, TValue> ToDictionary(const SerializableDictionary& serializable) {
        Dictionary<TKey, TValue> result;
        for (const auto& pair : serializable.list) result.emplace(pair.Key, TValue(pair.Value));
        return result;
    }

    // Throws std::out_of_range when the key is absent.
    const TValue& operator[](const TKey& key) const {
        auto position = Find(key);
        if (!position) throw std::out_of_range("The given key was not present in the dictionary.");
        return list[*position].Value;
    }
    // An existing key has its value replaced in place; a new key is appended.
    void Set(const TKey& key, TValue value) {
        if (auto position = Find(key))
            list[*position].SetValue(std::move(value));
        else
            Append(key, std::move(value));
    }

    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        keys.reserve(list.size());
        for (const auto& pair : list) keys.push_back(pair.Key);
        return keys;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        values.reserve(list.size());
        for (const auto& pair : list) values.push_back(pair.Value);
        return values;
    }

    // Throws std::invalid_argument when the key is present already.
    void Add(const TKey& key, TValue value) {
        if (ContainsKey(key))
            throw std::invalid_argument("An element with the same key already exists in the dictionary.");
        Append(key, std::move(value));
    }
    void Add(const Pair& pair) { Add(pair.Key, pair.Value); }
    bool ContainsKey(const TKey& key) const { return Find(key).has_value(); }
    // The pairs after the removed one move up one place.
    bool Remove(const TKey& key) {
        auto position = Find(key);
        if (!position) return false;
        _keyPositions->erase(key);
        list.erase(list.begin() + *position);
        for (std::uint32_t i = *position; i < list.size(); ++i) (*_keyPositions)[list[i].Key] = i;
        return true;
    }
    // By key: the pair's value is not compared.
    bool Remove(const Pair& pair) { return Remove(pair.Key); }
    bool TryGetValue(const TKey& key, TValue& value) const {
        auto position = Find(key);
        if (!position) return false;
        value = list[*position].Value;
        return true;
    }
    // By key: the pair's value is not compared.
    bool Contains(const Pair& pair) const { return ContainsKey(pair.Key); }
    std::size_t Count() const { return list.size(); }
    bool IsReadOnly() const { return false; }
    void Clear() {
        list.clear();
        _keyPositions.reset();
    }
    // Throws std::invalid_argument naming arrayIndex when fewer than Count slots remain from there.
    void CopyTo(std::span<Pair> array, std::size_t arrayIndex) const {
        if (arrayIndex > array.size() || array.size() - arrayIndex < list.size())
            throw std::invalid_argument("arrayIndex: the array has too few slots from this index on");
        for (std::size_t i = 0; i < list.size(); ++i) array[arrayIndex + i] = list[i];
    }

    auto begin() const { return list.begin(); }
    auto end() const { return list.end(); }

    void OnBeforeSerialize() {}
    // The positions are rebuilt on the next lookup.
    void OnAfterDeserialize() { _keyPositions.reset(); }

private:
    friend struct SaveJson<SerializableDictionary>;

    std::optional<std::uint32_t> Find(const TKey& key) const {
        if (!_keyPositions) MakeKeyPositions();
        auto found = _keyPositions->find(key);
        if (found == _keyPositions->end()) return std::nullopt;
        return found->second;
    }
    // One pass over the list; a later duplicate overwrites an earlier one.
    void MakeKeyPositions() const {
        _keyPositions.emplace();
        for (std::uint32_t i = 0; i < list.size(); ++i) (*_keyPositions)[list[i].Key] = i;
    }
    void Append(const TKey& key, TValue value) {
        if (!_keyPositions) MakeKeyPositions();
        (*_keyPositions)[key] = static_cast<std::uint32_t>(list.size());
        list.emplace_back(key, std::move(value));
    }

    std::vector<Pair> list;
    mutable std::optional<std::map<TKey, std::uint32_t>> _keyPositions;
};

// {"list": [{"Key": ..., "Value": ...}, ...]}: the list as it is, duplicates and all.
template <class K, class V>
struct SaveJson<SerializableDictionary<K, V>> {
    static Json Write(const SerializableDictionary<K, V>& value, engine::JsonWriter& writer) {
        Json list = Json::array();
        for (std::size_t i = 0; i < value.list.size(); ++i) {
            auto scope = writer.Index(i);
            detail::CheckPresent(value.list[i].Value, writer);
            Json pair = Json::object();
            pair["Key"] = SaveJson<K>::Write(value.list[i].Key, writer);
            pair["Value"] = SaveJson<V>::Write(value.list[i].Value, writer);
            list.push_back(std::move(pair));
        }
        Json out = Json::object();
        out["list"] = std::move(list);
        return out;
    }
    static void Read(const Json& json, SerializableDictionary<K, V>& value, engine::JsonReader& reader) {
        if (!json.is_object() || json.size() != 1 || !json.contains("list") || !json["list"].is_array())
            FailExpected(reader, "an object {\"list\": [...]}", json);
        auto member = reader.Member("list");
        const Json& list = json["list"];
        std::vector<typename SerializableDictionary<K, V>::Pair> read;
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto scope = reader.Index(i);
            const Json& pair = list[i];
            if (!pair.is_object() || pair.size() != 2 || !pair.contains("Key") || !pair.contains("Value"))
                FailExpected(reader, "an entry {\"Key\": ..., \"Value\": ...}", pair);
            typename SerializableDictionary<K, V>::Pair entry;
            SaveJson<K>::Read(pair["Key"], entry.Key, reader);
            detail::ReadElement(pair["Value"], entry.Value, reader);
            read.push_back(std::move(entry));
        }
        value.list = std::move(read);
        value.OnAfterDeserialize();
    }
    static std::string TypeName(const engine::TypeRegistry& registry) {
        return "SerializableDictionary<" + SaveJson<K>::TypeName(registry) + "," +
               SaveJson<V>::TypeName(registry) + ">";
    }
};

}  // namespace Zelk::Serialization
