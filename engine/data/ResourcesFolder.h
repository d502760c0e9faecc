#pragma once

#include <filesystem>

namespace engine {

// The resources folder found from the running program's own path, for a program whose engine names
// none: the installed layout (<prefix>/bin/merge-isle beside <prefix>/share/merge-isle/resources),
// "resources" beside the executable, or "resources" one folder up (the build tree, where every program
// sits one folder below build/ and build/resources links to the source tree's). The first of them
// that is a folder; the installed one when none is, so messages name where the files were looked for.
// Found once, on first use.
std::filesystem::path ResourcesBesideExecutable();

}  // namespace engine
