/*
 * Finds, loads and caches the assets of the resources folder by path. Kinds with a registered
 * loader go through LoadUntyped, which tries the path as asked, then the normalised key, then the
 * disk. Data object classes without a loader go through LoadDataObject, which creates the class
 * their file names. Both routes share one State, whose caches own the assets, so a cached asset
 * lives at least until ClearCache. PathOf goes the other way, from an asset's address to its path.
 */
#include "engine/data/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ResourcesFolder.h"
#include "engine/data/Template.h"
#include "engine/data/TextAsset.h"
#include "engine/reflect/JsonReader.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace detail {
const TypeInfo* DataObjectClass(const Json& document, JsonReader& reader, bool quiet);
std::shared_ptr<DataObject> CreateDataObject(const TypeInfo& type, std::shared_ptr<void>& raw);
}  // namespace detail

namespace {

struct State {
    // How one asset kind is loaded: the extensions to try, in order, and a function that returns
    // the asset or null. Its last argument receives the address PathOf will know the asset by; if
    // that stays null, the returned pointer's own address is used.
    struct Entry {
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const std::filesystem::path&, const std::string&, const void*&)>
            load;
    };
    std::unordered_map<std::type_index, Entry> loaders;
    // Keyed by asset kind and file, so one path can be a template and a text asset at once, and two
    // engines with different resources folders never share an entry.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    // The same entries by the path as it was asked for (with the folder as the engine names it), so a
    // repeated load skips normalising the path: templates are loaded every time a scene names them.
    std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<void>>> asked;
    // Maps an asset's address to the path it was first loaded by. It does not own the asset; the
    // cache keeps it alive, so the address cannot pass to another object while it is listed here.
    std::unordered_map<const void*, std::string> paths;
    // Loads now in progress, which is how an asset that needs itself is noticed.
    std::set<std::pair<std::type_index, std::string>> loading;
    std::unordered_set<std::type_index> reportedMissingLoaders;
};

// Reads in binary mode so the bytes arrive unchanged. The ok flag tells whether the file could be
// opened; an empty file gives true and an empty string.
std::string ReadWholeFile(const std::filesystem::path& file, bool& ok) {
    std::ifstream stream(file, std::ios::binary);
    ok = static_cast<bool>(stream);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Takes the state as a parameter because it runs while GetState's static is being initialised, and
// calling GetState from here would enter that initialisation again.
void AddBuiltinLoaders(State& state) {
    state.loaders[std::type_index(typeid(Template))] = {
        {".json"}, [](const std::filesystem::path& file, const std::string& path, const void*& identity) {
            std::shared_ptr<void> result;
            if (auto document = Resources::ReadJsonFile(file)) {
                auto loaded = Template::FromDocument(*document, Resources::DisplayName(file), path);
                // Must be taken before the move on the next line empties loaded.
                identity = loaded.get();
                result = std::move(loaded);
            }
            return result;
        }};
    // The order matters: with both Notes.txt and Notes.json in the folder, the text asset "Notes"
    // is Notes.txt.
    state.loaders[std::type_index(typeid(TextAsset))] = {
        {".txt", ".json", ".csv", ".md"},
        [](const std::filesystem::path& file, const std::string&, const void*& identity) {
            bool ok = false;
            std::string text = ReadWholeFile(file, ok);
            if (!ok) {
                Log::Error("{}: cannot be read", Resources::DisplayName(file));
                return std::shared_ptr<void>();
            }
            auto asset = std::make_shared<TextAsset>(std::move(text));
            identity = asset.get();
            return std::static_pointer_cast<void>(asset);
        }};
}

State& GetState() {
    static State state = [] {
        State initial;
        AddBuiltinLoaders(initial);
        return initial;
    }();
    return state;
}

// The zero character keeps folder and path apart. Simply joined, folder "a" with path "bc" and
// folder "ab" with path "c" would give the same key.
std::string AskedKey(const std::string& path) {
    Engine* engine = Engine::TryCurrent();
    std::string key = engine && !engine->Settings().resourcesPath.empty()
                          ? engine->Settings().resourcesPath.native()
                          : ResourcesBesideExecutable().native();
    key.push_back('\0');
    key.append(path);
    return key;
}

// Different spellings meet here: "Prefabs/../Prefabs/Bar" and "Prefabs/Bar" give one key. The work
// is on the text alone and does not touch the disk.
std::pair<std::type_index, std::string> CacheKey(std::type_index kind, const std::string& path) {
    return {kind, (Resources::Root() / path).lexically_normal().generic_string()};
}

std::filesystem::path NormalRoot(std::filesystem::path root) {
    root = root.lexically_normal();
    // "resources/" has an empty file name; the folder's name is what messages start with.
    if (!root.has_filename() && root.has_parent_path()) root = root.parent_path();
    return root;
}

}  // namespace

// Worked out on each call, so it follows whichever engine is current; with no engine or an empty
// setting it is the folder beside the executable.
std::filesystem::path Resources::Root() {
    Engine* engine = Engine::TryCurrent();
    if (engine && !engine->Settings().resourcesPath.empty())
        return NormalRoot(engine->Settings().resourcesPath);
    return NormalRoot(ResourcesBesideExecutable());
}

// With the root at /game/resources, /game/resources/UI/Bar.json becomes resources/UI/Bar.json. A
// file outside the root, whose relative path is empty or starts with "..", is shown as it was
// given.
std::string Resources::DisplayName(const std::filesystem::path& file) {
    std::filesystem::path root = Root();
    std::filesystem::path relative = file.lexically_normal().lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") return file.generic_string();
    return (root.filename() / relative).generic_string();
}

std::optional<std::filesystem::path> Resources::FindFile(const std::string& path,
                                                         const std::vector<std::string>& extensions) {
    if (path.empty()) return std::nullopt;
    std::filesystem::path base = Root() / path;
    std::error_code error;
    for (const auto& extension : extensions) {
        std::filesystem::path candidate = base;
        // Appends rather than replaces, so "Levels/v1.2" is looked for as "Levels/v1.2.json" and
        // keeps its dot.
        candidate += extension;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    // The path may carry its extension already. "Bar.json" is first tried as "Bar.json.json" and
    // then as itself, provided .json is one of the accepted extensions.
    std::string given = base.extension().string();
    if (!given.empty() && std::find(extensions.begin(), extensions.end(), given) != extensions.end() &&
        std::filesystem::is_regular_file(base, error))
        return base;
    return std::nullopt;
}

bool Resources::Exists(const std::string& path) {
    if (path.empty()) return false;
    std::filesystem::path base = Root() / path;
    std::error_code error;
    if (std::filesystem::is_regular_file(base, error)) return true;
    std::filesystem::path folder = base.parent_path();
    std::string name = base.filename().string();
    // Matches a file of that name with whatever extension it has. With the error code overload, a
    // folder that is missing makes the loop empty instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().stem() == name) return true;
    return false;
}

std::optional<Json> Resources::ReadJsonFile(const std::filesystem::path& file) {
    bool ok = false;
    std::string text = ReadWholeFile(file, ok);
    if (!ok) {
        Log::Error("{}: cannot be read", DisplayName(file));
        return std::nullopt;
    }
    try {
        // The last two arguments make parse throw on bad input and skip comments in the file.
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& error) {
        // Drop the library's "[json.exception.parse_error.101] " prefix; the rest says where and why.
        std::string what = error.what();
        if (auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string::npos)
            what.erase(0, close + 2);
        Log::Error("{}: not valid JSON: {}", DisplayName(file), what);
        return std::nullopt;
    }
}

// Clears cache and asked together, because either alone would keep the old assets alive. Assets
// held elsewhere survive, but PathOf no longer knows them. Registered loaders stay.
void Resources::ClearCache() {
    State& state = GetState();
    state.cache.clear();
    state.asked.clear();
    state.paths.clear();
    state.loading.clear();
}

void Resources::RegisterUntyped(std::type_index kind, std::vector<std::string> extensions,
                                UntypedLoader loader) {
    // Registering a kind a second time replaces its loader. The wrapper fits the two-part Loaded
    // result to the form that State::Entry expects.
    GetState().loaders[kind] = {std::move(extensions),
                                [loader = std::move(loader)](const std::filesystem::path& file,
                                                             const std::string& path, const void*& identity) {
                                    Loaded loaded = loader(file, path);
                                    identity = loaded.identity;
                                    return loaded.asset;
                                }};
}

bool Resources::HasLoader(std::type_index kind) {
    return GetState().loaders.count(kind) > 0;
}

std::vector<std::string> Resources::ExtensionsOf(std::type_index kind) {
    auto& loaders = GetState().loaders;
    auto it = loaders.find(kind);
    return it == loaders.end() ? std::vector<std::string>{} : it->second.extensions;
}

std::optional<std::string> Resources::PathOf(const void* identity) {
    if (!identity) return std::nullopt;
    auto& paths = GetState().paths;
    auto it = paths.find(identity);
    if (it == paths.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<void> Resources::LoadUntyped(const std::type_info& type, const std::string& path) {
    State& state = GetState();
    std::type_index kind(type);
    auto loader = state.loaders.find(kind);
    if (loader == state.loaders.end()) {
        if (state.reportedMissingLoaders.insert(kind).second)
            Log::Error("No loader is registered for {} assets, so '{}' cannot be loaded",
                       SimpleTypeName(type), path);
        return nullptr;
    }
    auto& asked = state.asked[kind];
    std::string askedKey = AskedKey(path);
    if (auto known = asked.find(askedKey); known != asked.end()) return known->second;
    auto key = CacheKey(kind, path);
    if (auto cached = state.cache.find(key); cached != state.cache.end()) {
        // Remembers this spelling too, so the next request for it ends at the lookup above.
        asked[askedKey] = cached->second;
        return cached->second;
    }
    auto file = FindFile(path, loader->second.extensions);
    // Returns null without a message and caches nothing, so a file added later is found by the
    // next call.
    if (!file) return nullptr;
    // A failed insert means the same asset is already being loaded further up the call stack.
    if (!state.loading.insert(key).second) {
        Log::Error("{}: loading it needs itself", DisplayName(*file));
        return nullptr;
    }
    const void* identity = nullptr;
    std::shared_ptr<void> asset;
    // A throwing loader must not skip the erase below, or each later load of this asset would be
    // refused as needing itself.
    try {
        asset = loader->second.load(*file, path, identity);
    } catch (const std::exception& error) {
        Log::Error("{}: the loader failed: {}", DisplayName(*file), error.what());
    }
    state.loading.erase(key);
    if (!asset) return nullptr;
    state.cache[key] = asset;
    // Looked up again: the loader may have loaded other assets of this kind, which can move the table.
    state.asked[kind][askedKey] = asset;
    state.paths[identity ? identity : asset.get()] = path;
    return asset;
}

std::shared_ptr<void> Resources::LoadAs(const std::type_info& type, const std::string& path,
                                        IAssetLookup::FromDataObject fromDataObject) {
    // A data object class with no loader of its own loads by its file's "type".
    if (fromDataObject && !HasLoader(std::type_index(type))) {
        auto object = LoadDataObject(path, false);
        if (!object) return nullptr;
        void* typed = fromDataObject(object.get());
        if (!typed) {
            ReportWrongDataClass(path, *object, type);
            return nullptr;
        }
        // Shares ownership with the data object but points at typed, the address valid for the
        // requested class, which may differ from that of the DataObject part.
        return std::shared_ptr<void>(std::move(object), typed);
    }
    return LoadUntyped(type, path);
}

namespace {
class ResourcesLookup final : public IAssetLookup {
public:
    std::shared_ptr<void> Load(const std::type_info& kind, const std::string& path,
                               FromDataObject fromDataObject) override {
        return Resources::LoadAs(kind, path, fromDataObject);
    }
    std::optional<std::string> PathOf(const void* identity) const override {
        return Resources::PathOf(identity);
    }
};
}  // namespace

// One static instance, since the registry is given its address and goes on using it.
IAssetLookup& Resources::Lookup() {
    static ResourcesLookup lookup;
    return lookup;
}

std::shared_ptr<DataObject> Resources::LoadDataObject(const std::string& path, bool quiet) {
    State& state = GetState();
    // Keyed by DataObject whatever class the file names, so requests through different base
    // classes get the same object.
    auto key = CacheKey(std::type_index(typeid(DataObject)), path);
    if (auto cached = state.cache.find(key); cached != state.cache.end())
        return std::static_pointer_cast<DataObject>(cached->second);
    auto file = FindFile(path, {".json"});
    if (!file) return nullptr;
    auto document = ReadJsonFile(*file);
    if (!document) return nullptr;
    JsonReader reader(DisplayName(*file));
    const TypeInfo* type = detail::DataObjectClass(*document, reader, quiet);
    if (!type) return nullptr;
    // Two pointers come back: raw is what ReadFields fills in, object the DataObject view that is
    // cached and returned.
    std::shared_ptr<void> raw;
    auto object = detail::CreateDataObject(*type, raw);
    if (!object) return nullptr;
    object->resourcePath = path;
    // Cached before its fields are read, so data objects that name each other meet the same objects.
    state.cache[key] = std::static_pointer_cast<void>(object);
    state.paths[detail::Identity(object.get())] = path;
    ReadFields(*type, raw.get(), *document, reader, {"type"});
    reader.ResolveReferences();
    // Runs after this object's own fields and references are done, but objects it names may be
    // less far along. If A and B name each other and A is loaded first, B gets A from the cache
    // half read, and B's OnLoaded runs before A's.
    object->OnLoaded();
    return object;
}

void Resources::ReportWrongDataClass(const std::string& path, const DataObject& object,
                                     const std::type_info& wanted) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    // DataObject is polymorphic, so typeid gives the class the file actually created. Classes the
    // registry does not know are shown by their C++ name instead.
    const TypeInfo* actual = registry.Find(std::type_index(typeid(object)));
    const TypeInfo* expected = registry.Find(std::type_index(wanted));
    auto file = FindFile(path, {".json"});
    Log::Error("{}: type: expected a class deriving from {}, got \"{}\"", file ? DisplayName(*file) : path,
               expected ? expected->Name() : SimpleTypeName(wanted),
               actual ? actual->Name() : SimpleTypeName(typeid(object)));
}

std::vector<std::string> Resources::ListPaths(const std::string& folder,
                                              const std::vector<std::string>& extensions) {
    // The set sorts the paths and merges files that differ only in extension: Sword.json and
    // Sword.txt in "Items" give one "Items/Sword". Subfolders are not entered, and a missing
    // folder gives an empty list.
    std::set<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Root() / folder, error)) {
        if (!entry.is_regular_file(error)) continue;
        std::string extension = entry.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) continue;
        std::string stem = entry.path().stem().string();
        paths.insert(folder.empty() ? stem : (std::filesystem::path(folder) / stem).generic_string());
    }
    return {paths.begin(), paths.end()};
}

}  // namespace engine
