#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>

namespace engine {

// A small JSON object file that several owners share, each writing its own keys (the window's
// placement, the render quality): a write merges its keys into what is there, so one owner never
// drops another's, and goes through a temporary file so a crash leaves the old file whole.

// The object in the file; an empty object when it is missing or not a readable object.
nlohmann::json ReadSettingsFile(const std::filesystem::path& file);
// Puts values' keys into the file's object; false (logged) when it cannot be written.
bool MergeIntoSettingsFile(const std::filesystem::path& file, const nlohmann::json& values);

}  // namespace engine
