/*
 * Works out the two folders the game uses, trying an explicit setting before the default place. An
 * empty path from the first function means that no folder could be had.
 */
#include "engine/platform/Folders.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ResourcesFolder.h"

namespace engine {

namespace {
constexpr const char* kOrganisation = "Zelk";
constexpr const char* kApplication = "MergeIsle";
}  // namespace

std::filesystem::path ResolvePersistentDataFolder(const std::filesystem::path& overrideFolder) {
    if (!overrideFolder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(overrideFolder, error);
        if (error) {
            Log::Error("Persistent data folder {} cannot be created: {}", overrideFolder.string(),
                       error.message());
            // A failed override does not fall back to the user's folder, so a test or portable run
            // never writes into the real saves.
            return {};
        }
        return overrideFolder;
    }
    char* folder = SDL_GetPrefPath(kOrganisation, kApplication);
    if (!folder) {
        Log::Error("No persistent data folder for {}/{}: {}", kOrganisation, kApplication, SDL_GetError());
        return {};
    }
    std::filesystem::path result(folder);
    // SDL allocated the string, so SDL_free must release it, after the path has copied it.
    SDL_free(folder);
    return result;
}

std::filesystem::path ResourcesFolder() {
    if (auto* engine = Engine::TryCurrent(); engine && !engine->Settings().resourcesPath.empty())
        return engine->Settings().resourcesPath;
    return ResourcesBesideExecutable();
}

}  // namespace engine
