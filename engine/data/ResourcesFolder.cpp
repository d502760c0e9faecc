#include "engine/data/ResourcesFolder.h"

#include <SDL.h>

#include <array>
#include <system_error>

namespace engine {

namespace {

std::filesystem::path ExecutableFolder() {
    // SDL reads the program's own path from the system (/proc/self/exe on Linux), not from argv[0],
    // so a start through PATH or a link finds the real folder.
    char* base = SDL_GetBasePath();
    if (!base) return std::filesystem::current_path();
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder;
}

std::filesystem::path Find() {
    const std::filesystem::path folder = ExecutableFolder();
    const std::array<std::filesystem::path, 3> candidates = {
        (folder / MERGEISLE_RESOURCES_FROM_BINARY).lexically_normal(),
        (folder / "resources").lexically_normal(),
        (folder / ".." / "resources").lexically_normal(),
    };
    std::error_code error;
    for (const auto& candidate : candidates)
        if (std::filesystem::is_directory(candidate, error)) return candidate;
    return candidates.front();
}

}  // namespace

std::filesystem::path ResourcesBesideExecutable() {
    static const std::filesystem::path folder = Find();
    return folder;
}

}  // namespace engine
