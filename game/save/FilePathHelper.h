#pragma once

#include <filesystem>
#include <string>

namespace Zelk::Helper {

// Paths of the project as the authoring tool names them ("Assets/Resources/..."). The project's data
// folder is the folder that holds the resources folder; "Assets/Resources" is the resources folder.
class FilePathHelper {
public:
    // Drops a leading "Assets", makes sure a "/" follows, and puts the data folder in front.
    static std::filesystem::path GetAbsolutePath(const std::string& relativePath);
    // The data folder's parent.
    static std::filesystem::path GetProjectRootFolder();
    // "Assets" + the rest, for a path inside the data folder; false otherwise.
    static bool TryGetRelativePathFromAbsolute(const std::filesystem::path& absolutePath,
                                               std::string& relativePath);
    static std::filesystem::path DataFolder();
};

}  // namespace Zelk::Helper
