#include "reflect/JsonReader.h"

#include "core/GameObject.h"
#include "reflect/TypeRegistry.h"

namespace engine {

namespace {
std::string WithArticle(const std::string& name) {
    bool vowel = !name.empty() && std::string_view("AEIOU").find(name.front()) != std::string_view::npos;
    return fmt::format("{} {}", vowel ? "an" : "a", name);
}
}  // namespace

JsonReader::JsonReader(std::string source, const TypeRegistry* registry)
    : JsonContext(std::move(source)), registry(registry ? registry : &TypeRegistry::Instance()) {}

JsonReader::~JsonReader() = default;

bool JsonReader::DefineObject(long long id, Object& object) {
    auto [it, inserted] = objects.try_emplace(id, Ref<Object>(&object));
    if (!inserted) {
        Object* first = it->second.Get();
        Error(
            fmt::format("id {} is used twice; it stays with {}", id, first ? Describe(*first) : "the first"));
    }
    return inserted;
}

void JsonReader::DefineExternal(long long id, Object* object) {
    externals[id] = Ref<Object>(object);
}

Object* JsonReader::FindObject(long long id) const {
    if (auto it = objects.find(id); it != objects.end()) return it->second.Get();
    if (auto it = externals.find(id); it != externals.end()) return it->second.Get();
    return nullptr;
}

void JsonReader::Defer(std::function<void(JsonReader&)> fixup) {
    fixups.push_back({PathText(), std::move(fixup)});
}

void JsonReader::ResolveReferences() {
    // A fixup may read more (a hook's constant argument), which can defer again; run until none are left.
    while (!fixups.empty()) {
        auto batch = std::move(fixups);
        fixups.clear();
        SavedPath saved = SavePath();
        for (auto& fixup : batch) {
            RestorePath({fixup.path, {}});
            fixup.run(*this);
        }
        RestorePath(std::move(saved));
    }
}

const std::shared_ptr<void>* JsonReader::FindAsset(long long index) const {
    if (index < 0 || index >= static_cast<long long>(assetTable.size())) return nullptr;
    return &assetTable[static_cast<std::size_t>(index)];
}

std::string JsonReader::Describe(const Object& object) const {
    if (auto* gameObject = dynamic_cast<const GameObject*>(&object))
        return fmt::format("the object '{}'", gameObject->Name());
    const TypeInfo* type = registry->Find(std::type_index(typeid(object)));
    std::string name = type ? type->Name() : SimpleTypeName(typeid(object));
    return fmt::format("{} on '{}'", WithArticle(name), object.DisplayName());
}

std::string JsonReader::ReferenceName(const std::type_info& type) const {
    if (type == typeid(GameObject)) return "an object";
    if (type == typeid(Object)) return "an object or component";
    const TypeInfo* info = registry->Find(std::type_index(type));
    return WithArticle(info ? info->Name() : SimpleTypeName(type));
}

}  // namespace engine
