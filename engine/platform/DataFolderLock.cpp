/*
 * Takes an exclusive, non-blocking flock on the lock file and passes the open descriptor to the
 * returned object, whose destructor closes it and so lets the lock go. The result starts as
 * Unavailable and changes only once flock has answered; each path that returns null has put its
 * reason in problem.
 */
#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::TryAcquire(const std::filesystem::path& folder,
                                                           Result& result, std::string& problem) {
    result = Result::Unavailable;
    if (folder.empty()) {
        problem = "there is no data folder";
        return nullptr;
    }
    std::error_code error;
    // The error is not looked at: if the folder is still missing, open fails below and its errno
    // gives the reason.
    std::filesystem::create_directories(folder, error);
    const auto file = folder / FileName;
    // Opening never truncates: a second game that finds the lock held leaves even this file as it was.
    int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        problem = file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Copied first, since close may overwrite errno.
        const int code = errno;
        close(descriptor);
        result = code == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unavailable;
        problem = code == EWOULDBLOCK ? "another game holds " + file.string()
                                      : file.string() + ": " + std::strerror(code);
        return nullptr;
    }
    result = Result::Acquired;
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(descriptor));
}

DataFolderLock::~DataFolderLock() {
    if (descriptor >= 0) close(descriptor);
}

}  // namespace engine
