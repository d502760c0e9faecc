/*
 * Finds scene files and the build list through Resources, parses them as JSON and passes scenes on
 * to ReadSceneDocument. InstallSceneSource hands LoadSceneFile to the scene manager, and since
 * that function returns just a bool, the kind of failure is kept beside it in a file-wide flag.
 * The flag describes the latest LoadSceneFile call alone, so read it before another scene is
 * loaded.
 */
#include "engine/data/SceneFiles.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/ObjectTree.h"
#include "engine/data/Resources.h"
#include "engine/reflect/JsonReader.h"

namespace engine {

namespace {
bool lastMissing = false;
}  // namespace

bool LastSceneFileWasMissing() {
    return lastMissing;
}

bool LoadSceneFile(const std::string& path) {
    // Assumed missing until the JSON has parsed, so both early returns leave the flag true. A
    // document that parses but that ReadSceneDocument refuses leaves it false.
    lastMissing = true;
    auto file = Resources::FindFile(path, {".json"});
    if (!file) {
        Log::Error("Scene '{}' has no file {}/{}.json", path, Resources::Root().filename().generic_string(),
                   path);
        return false;
    }
    auto document = Resources::ReadJsonFile(*file);
    if (!document) return false;
    lastMissing = false;
    JsonReader reader(Resources::DisplayName(*file));
    return ReadSceneDocument(*document, reader);
}

std::optional<std::vector<std::string>> ReadBuildList() {
    auto file = Resources::FindFile("BuildList", {".json"});
    if (!file) {
        Log::Error("The resources folder {} has no BuildList.json", Resources::Root().generic_string());
        return std::nullopt;
    }
    auto document = Resources::ReadJsonFile(*file);
    if (!document) return std::nullopt;
    JsonReader reader(Resources::DisplayName(*file));
    auto scenes = document->is_object() ? document->find("scenes") : document->end();
    if (!document->is_object() || scenes == document->end() || !scenes->is_array()) {
        reader.Expected("a build list: {\"scenes\": [scene paths]}", *document);
        return std::nullopt;
    }
    std::vector<std::string> paths;
    auto scope = reader.Member("scenes");
    // A bad entry is reported and skipped, so later scenes move up: if entry 1 is bad, the file's
    // entry 2 gets build index 1.
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        auto element = reader.Index(i);
        const Json& entry = (*scenes)[i];
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
            reader.Expected("a scene path such as \"Scenes/Demo\"", entry);
            continue;
        }
        paths.push_back(entry.get<std::string>());
    }
    return paths;
}

void InstallSceneSource() {
    SceneManager::SetSceneSource(&LoadSceneFile);
    // When the list cannot be read, the scene manager keeps the build list it had.
    if (auto paths = ReadBuildList()) SceneManager::SetBuildList(std::move(*paths));
}

}  // namespace engine
