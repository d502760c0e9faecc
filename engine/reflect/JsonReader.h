#pragma once

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/JsonContext.h"

namespace engine {

class TypeRegistry;

// Reads registered values out of JSON: the registry to create classes from, the path for messages,
// and the file-local ids that references name. References are filled once every object of the file
// exists (ResolveReferences), so they may point forwards.
class JsonReader : public JsonContext {
public:
    // The registry in use (TypeRegistry::Instance()) unless one is given.
    explicit JsonReader(std::string source, const TypeRegistry* registry = nullptr);
    ~JsonReader() override;

    const TypeRegistry& Registry() const { return *registry; }

    // Ids are unique across a file, objects and components together. A duplicate is an error and keeps
    // the first.
    bool DefineObject(long long id, Object& object);
    // Objects outside the document that its ids may also name (a live clone refers back to them).
    void DefineExternal(long long id, Object* object);
    Object* FindObject(long long id) const;

    // Runs once every object is defined, at the path where it was asked for.
    void Defer(std::function<void(JsonReader&)> fixup);
    void ResolveReferences();

    // Assets handed over by identity rather than by path, as {"$asset": index} (live clones).
    void SetAssetTable(std::vector<std::shared_ptr<void>> assets) { assetTable = std::move(assets); }
    const std::shared_ptr<void>* FindAsset(long long index) const;

    // Reads an id (or null) into the handle; the id must name a T once references are resolved.
    template <class T>
    bool ReadReference(const Json& value, Ref<T>& slot);

    // "a Camera on 'Main Camera'" or "the object 'Main Camera'", for messages.
    std::string Describe(const Object& object) const;
    // "a Camera" or "an object" for the referenced type.
    std::string ReferenceName(const std::type_info& type) const;

private:
    struct Fixup {
        // Where it was deferred, for its messages: a stretch of fixupPaths.
        std::size_t pathStart;
        std::size_t pathLength;
        std::function<void(JsonReader&)> run;
    };
    const TypeRegistry* registry;
    std::unordered_map<long long, Ref<Object>> objects;
    std::unordered_map<long long, Ref<Object>> externals;
    std::vector<Fixup> fixups;
    std::string fixupPaths;  // one string for all fixups' paths rather than one each
    std::vector<std::shared_ptr<void>> assetTable;
};

template <class T>
bool JsonReader::ReadReference(const Json& value, Ref<T>& slot) {
    if (value.is_null()) {
        slot = nullptr;
        return true;
    }
    if (!value.is_number_integer()) {
        Expected(fmt::format("the id of {} or null", ReferenceName(typeid(T))), value);
        return false;
    }
    long long id = value.get<long long>();
    Defer([&slot, id](JsonReader& reader) {
        slot = nullptr;
        Object* object = reader.FindObject(id);
        if (!object) {
            reader.Error(fmt::format("expected the id of {}; nothing in this file has id {}",
                                     reader.ReferenceName(typeid(T)), id));
            return;
        }
        T* typed = dynamic_cast<T*>(object);
        if (!typed) {
            reader.Error(fmt::format("expected the id of {}; id {} is {}", reader.ReferenceName(typeid(T)),
                                     id, reader.Describe(*object)));
            return;
        }
        slot = Ref<T>(typed);
    });
    return true;
}

}  // namespace engine
