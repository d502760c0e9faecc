#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Scene files live in the resources folder as JSON ("Scenes/Demo" is resources/Scenes/Demo.json, in the
// form ReadSceneDocument reads). The build list is resources/BuildList.json:
//     {"scenes": ["Scenes/Demo", "Scenes/Island"]}    index 0 loads first

// Fills the scene being built from its file; false when the file is missing or no scene.
bool LoadSceneFile(const std::string& path);
// Whether the last scene asked of LoadSceneFile had no file or no readable JSON in it: a scene that
// could not load at all, as against one built with errors in some of its parts.
bool LastSceneFileWasMissing();
// The scene paths of BuildList.json; none (with an error) when it is missing or malformed.
std::optional<std::vector<std::string>> ReadBuildList();
// Makes the current engine's scene manager build scenes from files and take the build list from
// BuildList.json.
void InstallSceneSource();

}  // namespace engine
