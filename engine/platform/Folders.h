#pragma once

#include <filesystem>

namespace engine {

// Where saves and preferences live: the override folder when one is given (tests, portable runs),
// else the user's per-app data folder. The folder is created if needed; empty with a logged error
// when neither can be had. The app passes the result into EngineSettings::persistentDataPath.
std::filesystem::path ResolvePersistentDataFolder(const std::filesystem::path& overrideFolder = {});

// The game's resources folder: the running engine's resourcesPath when set, else the one found beside
// the executable (engine/data/ResourcesFolder.h).
std::filesystem::path ResourcesFolder();

}  // namespace engine
