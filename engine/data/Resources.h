#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/reflect/AssetLookup.h"
#include "engine/reflect/DataObject.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/TypeTraits.h"

namespace engine {

// Assets in the resources folder (the engine's resourcesPath, else the one beside the executable), loaded
// by path without extension: Resources::Load<Template>("Prefabs/HealthBar"). Loads are cached by path,
// so repeated loads share one object. A missing path gives null and is no error in itself (callers
// decide); a malformed file is logged. Main thread only.
//
// Each asset kind has a loader with the extensions it reads; other engine folders plug theirs in
// (textures, meshes, sounds). Templates, text assets and data objects are built in; a data object
// class needs no loader of its own, its file's "type" picks the class.
class Resources {
public:
    template <class T>
    using Loader =
        std::function<std::shared_ptr<T>(const std::filesystem::path& file, const std::string& path)>;

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path);
    // Load without the type: fromDataObject is given for data object kinds (detail::DataObjectCastFor).
    static std::shared_ptr<void> LoadAs(const std::type_info& type, const std::string& path,
                                        IAssetLookup::FromDataObject fromDataObject);
    // Every asset of this kind directly inside the folder, in path order. Data files of other classes
    // are passed over quietly.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder);
    // Whether any file has this path, whatever its extension.
    static bool Exists(const std::string& path);

    // Extensions with their dot, tried in order (".png"). Registering a kind again replaces its loader.
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader);
    template <class T>
    static bool HasLoader() {
        return HasLoader(std::type_index(typeid(T)));
    }

    // The path an asset was loaded from, so fields can be written back; none for assets made in code.
    template <class T>
    static std::optional<std::string> PathOf(const std::shared_ptr<T>& asset) {
        return PathOf(detail::Identity(asset.get()));
    }
    static std::optional<std::string> PathOf(const void* identity);

    static std::filesystem::path Root();
    // The file as messages name it, from the resources folder's own name: "resources/Scenes/Demo.json".
    static std::string DisplayName(const std::filesystem::path& file);
    // The first file path + extension that exists; a path that already ends in one of them also counts.
    static std::optional<std::filesystem::path> FindFile(const std::string& path,
                                                         const std::vector<std::string>& extensions);
    // Parses a JSON file (comments allowed); null, with the file and the parse error logged, if it cannot.
    static std::optional<Json> ReadJsonFile(const std::filesystem::path& file);
    // Forgets every cached asset; the next load reads its file again.
    static void ClearCache();

    // This folder as reflection reaches it, for asset paths in fields and operation arguments; the
    // core types' registration sets it on each registry.
    static IAssetLookup& Lookup();

private:
    struct Loaded {
        std::shared_ptr<void> asset;
        const void* identity = nullptr;
    };
    using UntypedLoader = std::function<Loaded(const std::filesystem::path& file, const std::string& path)>;

    static void RegisterUntyped(std::type_index kind, std::vector<std::string> extensions,
                                UntypedLoader loader);
    static bool HasLoader(std::type_index kind);
    static std::shared_ptr<void> LoadUntyped(const std::type_info& type, const std::string& path);
    static std::shared_ptr<DataObject> LoadDataObject(const std::string& path, bool quiet);
    static void ReportWrongDataClass(const std::string& path, const DataObject& object,
                                     const std::type_info& wanted);
    static std::vector<std::string> ListPaths(const std::string& folder,
                                              const std::vector<std::string>& extensions);
    static std::vector<std::string> ExtensionsOf(std::type_index kind);
};

template <class T>
std::shared_ptr<T> Resources::Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadAs(typeid(T), path, detail::DataObjectCastFor<T>()));
}

template <class T>
std::vector<std::shared_ptr<T>> Resources::LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> result;
    if constexpr (std::is_base_of_v<DataObject, T>) {
        if (!HasLoader(std::type_index(typeid(T)))) {
            for (const auto& path : ListPaths(folder, {".json"}))
                if (auto typed = std::dynamic_pointer_cast<T>(LoadDataObject(path, true)))
                    result.push_back(typed);
            return result;
        }
    }
    for (const auto& path : ListPaths(folder, ExtensionsOf(std::type_index(typeid(T)))))
        if (auto asset = Load<T>(path)) result.push_back(std::move(asset));
    return result;
}

template <class T>
void Resources::RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
    RegisterUntyped(std::type_index(typeid(T)), std::move(extensions),
                    [loader = std::move(loader)](const std::filesystem::path& file, const std::string& path) {
                        std::shared_ptr<T> asset = loader(file, path);
                        const void* identity = detail::Identity(asset.get());
                        return Loaded{std::static_pointer_cast<void>(std::move(asset)), identity};
                    });
}

}  // namespace engine
