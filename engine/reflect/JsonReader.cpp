/*
 * Reads references in two passes. While a document is read, objects are registered by id, and
 * non-null references are queued through Defer along with the current path. ResolveReferences then
 * runs the queue, when FindObject can also see ids defined later in the file. A queued reference
 * writes into the slot it was given, so that slot must stay at its address until then. The
 * remaining helpers word the error messages.
 */
#include "engine/reflect/JsonReader.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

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
    if (objects.empty()) objects.reserve(32);  // a template's ids without rehashing as they come
    auto [it, inserted] = objects.try_emplace(id, Ref<Object>(&object));
    if (!inserted) {
        Object* first = it->second.Get();
        Error(
            fmt::format("id {} is used twice; it stays with {}", id, first ? Describe(*first) : "the first"));
    }
    return inserted;
}

// Unlike in DefineObject, a repeated id replaces the earlier entry.
void JsonReader::DefineExternal(long long id, Object* object) {
    externals[id] = Ref<Object>(object);
}

// The document's own ids win over externals; an own id whose handle is empty gives null without
// trying the externals.
Object* JsonReader::FindObject(long long id) const {
    if (auto it = objects.find(id); it != objects.end()) return it->second.Get();
    if (auto it = externals.find(id); it != externals.end()) return it->second.Get();
    return nullptr;
}

void JsonReader::Defer(std::function<void(JsonReader&)> fixup) {
    // Room for a template's worth at once rather than growing one at a time.
    if (fixups.capacity() == 0) {
        fixups.reserve(16);
        fixupPaths.reserve(512);
    }
    std::string_view path = PathView();
    // Kept as offset and length, since appending may move the string: with 20 characters stored,
    // an 18-character path becomes {20, 18}.
    fixups.push_back({fixupPaths.size(), path.size(), std::move(fixup)});
    fixupPaths.append(path);
}

void JsonReader::ResolveReferences() {
    // A fixup may read more (a hook's constant argument), which can defer again; run until none are left.
    if (fixups.empty()) return;
    SavedPath saved = SavePath();
    while (!fixups.empty()) {
        // The batch is moved out because a running fixup may call Defer, which would grow the
        // vector being iterated. New entries start again at offset 0 and run in the next pass.
        auto batch = std::move(fixups);
        fixups.clear();
        // Fixups deferred by this batch append their paths after the batch's own.
        const std::string paths = std::move(fixupPaths);
        fixupPaths.clear();
        for (auto& fixup : batch) {
            SetPathText(std::string_view(paths).substr(fixup.pathStart, fixup.pathLength));
            fixup.run(*this);
        }
    }
    fixupPaths.clear();
    RestorePath(std::move(saved));
}

const std::shared_ptr<void>* JsonReader::FindAsset(long long index) const {
    // Checked while still signed, as -1 cast to size_t would be huge.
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
