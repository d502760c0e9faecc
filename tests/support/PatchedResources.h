#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/Folders.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

// The shipped resources folder seen through links, but for the files a test replaces or removes:
// the folders on a patched file's path are real folders whose other entries link to the shipped
// ones, so nothing shipped is copied or touched. The tree goes with the object.
class PatchedResources {
public:
    // Relative path (e.g. "Data/Items/Wood.json") to its new text, or to nullopt for a file that is gone.
    using Patches = std::map<std::string, std::optional<std::string>>;

    explicit PatchedResources(const Patches& patches) : shipped(engine::ResourcesFolder()) {
        for (const auto& [relative, text] : patches) {
            const std::filesystem::path file = Unlink(relative);
            if (text) std::ofstream(file, std::ios::binary) << *text;
        }
        LinkRest(shipped, folder.path);
    }

    // The shipped text of a resources file, for patches that change a part of it.
    static std::string ShippedText(const std::string& relative) {
        std::ifstream in(engine::ResourcesFolder() / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    const std::filesystem::path& Root() const { return folder.path; }

private:
    // Makes the folders on the way to this file real ones and returns where the file goes.
    std::filesystem::path Unlink(const std::filesystem::path& relative) {
        std::filesystem::path at = folder.path;
        for (const auto& part : relative.parent_path()) {
            at /= part;
            std::filesystem::create_directory(at);
        }
        patched[(folder.path / relative).lexically_normal()] = true;
        return folder.path / relative;
    }

    // Links every shipped entry that has no real counterpart yet, into the real folders.
    void LinkRest(const std::filesystem::path& from, const std::filesystem::path& to) {
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            const std::filesystem::path target = to / entry.path().filename();
            if (patched.count(target.lexically_normal())) continue;
            if (std::filesystem::is_directory(target) && !std::filesystem::is_symlink(target))
                LinkRest(entry.path(), target);
            else if (!std::filesystem::exists(target))
                std::filesystem::create_symlink(entry.path(), target);
        }
    }

    std::filesystem::path shipped;
    TempFolder folder{"merge-isle-resources"};
    std::map<std::filesystem::path, bool> patched;
};

}  // namespace testing_support
