/*
 * Numbers the objects and assets that written JSON refers to. An object must go through AssignId
 * before IdOf meets it, or IdOf lists it as external.
 */
#include "engine/reflect/JsonWriter.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

JsonWriter::JsonWriter(const TypeRegistry* registry, std::string source)
    : JsonContext(std::move(source)), registry(registry ? registry : &TypeRegistry::Instance()) {}

void JsonWriter::AssignId(const Object& object) {
    // Assigning the same object again keeps its first id and uses up no number.
    if (ids.try_emplace(&object, nextId).second) ++nextId;
}

long long JsonWriter::IdOf(const Object* object) {
    if (!object) return 0;
    if (auto it = ids.find(object); it != ids.end()) return it->second;
    long long id = nextId++;
    ids.emplace(object, id);
    externals.emplace_back(id, Ref<Object>(const_cast<Object*>(object)));
    return id;
}

long long JsonWriter::AddAsset(std::shared_ptr<void> asset) {
    // Compares pointers, so an asset added twice gets the same index.
    for (std::size_t i = 0; i < assets.size(); ++i)
        if (assets[i] == asset) return static_cast<long long>(i);
    assets.push_back(std::move(asset));
    return static_cast<long long>(assets.size() - 1);
}

}  // namespace engine
