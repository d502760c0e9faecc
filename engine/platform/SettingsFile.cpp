/*
 * Reads and updates a JSON settings object on disk: merging loads the current object, overlays the
 * given keys, writes the result beside the file and renames it over the original.
 */
#include "engine/platform/SettingsFile.h"

#include <fstream>

#include "engine/core/Log.h"

namespace engine {

nlohmann::json ReadSettingsFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return nlohmann::json::object();
    // With exceptions off, bad text parses to a discarded value, which fails the object test
    // below.
    auto read = nlohmann::json::parse(in, nullptr, false);
    return read.is_object() ? read : nlohmann::json::object();
}

bool MergeIntoSettingsFile(const std::filesystem::path& file, const nlohmann::json& values) {
    nlohmann::json merged = ReadSettingsFile(file);
    // Replacement is per top-level key; a nested object is not merged.
    for (const auto& [key, value] : values.items()) merged[key] = value;
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << merged.dump() << "\n";
        if (!out) {
            Log::Warning("Settings cannot be written to {}", temporary.string());
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        Log::Warning("Settings cannot be kept in {}: {}", file.string(), error.message());
        return false;
    }
    return true;
}

}  // namespace engine
