#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// One game per persistent data folder: two games writing one save would each overwrite the other's
// progress at quit. The lock is an advisory lock (flock) on "<folder>/game.lock", held for as long as
// the object lives and let go by the system if the process dies, so a crash never leaves it stuck.
class DataFolderLock {
public:
    static constexpr const char* FileName = "game.lock";

    enum class Result {
        Acquired,
        HeldElsewhere,  // another process holds it: this one must not touch the folder
        Unavailable,    // no lock file can be had (no folder, no permission); nothing to guard
    };

    // problem says why when the result is not Acquired.
    static std::unique_ptr<DataFolderLock> TryAcquire(const std::filesystem::path& folder, Result& result,
                                                      std::string& problem);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int descriptor) : descriptor(descriptor) {}
    int descriptor = -1;
};

}  // namespace engine
