/*
 * Converts between authoring paths that start with "Assets" and paths on disk by editing their
 * text. Everything hangs off the resources root, whose parent is the data folder.
 */
#include "game/save/FilePathHelper.h"

#include "engine/data/Resources.h"

namespace Zelk::Helper {

namespace {
constexpr std::string_view ProjectPrefix = "Assets";
constexpr std::string_view ResourcesSegment = "/Resources";
}  // namespace

std::filesystem::path FilePathHelper::DataFolder() {
    return engine::Resources::Root().parent_path();
}

std::filesystem::path FilePathHelper::GetAbsolutePath(const std::string& relativePath) {
    std::string path = relativePath;
    if (path.starts_with(ProjectPrefix)) path = path.substr(ProjectPrefix.size());
    if (!path.starts_with("/")) path = "/" + path;
    // The resources folder keeps its own name on disk ("resources").
    if (path == ResourcesSegment || path.starts_with(std::string(ResourcesSegment) + "/")) {
        // "Assets/Resources/a.json" has become "/Resources/a.json" by now and ends as the root
        // plus "/a.json"; "/ResourcesOld" fails the test above and goes under the data folder.
        std::string rest = path.substr(ResourcesSegment.size());
        return engine::Resources::Root().string() + rest;
    }
    return DataFolder().string() + path;
}

std::filesystem::path FilePathHelper::GetProjectRootFolder() {
    return DataFolder().parent_path();
}

bool FilePathHelper::TryGetRelativePathFromAbsolute(const std::filesystem::path& absolutePath,
                                                    std::string& relativePath) {
    // Cleared first, so an empty result at the end means no match; the data folder itself gives
    // "Assets".
    relativePath.clear();
    const std::string folder = DataFolder().string();
    const std::string path = absolutePath.string();
    if (path.starts_with(folder)) relativePath = std::string(ProjectPrefix) + path.substr(folder.size());
    return !relativePath.empty();
}

}  // namespace Zelk::Helper
