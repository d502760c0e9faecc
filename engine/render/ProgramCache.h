#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Linked GL programs kept on disk (GL_ARB_get_program_binary), so a later start skips the driver's
// compile and link, most of a software driver's time before the first frame. A blob is used only when
// its header names this very driver (vendor, renderer, version) and the hash of the program's source,
// its bytes match their checksum, and the driver then accepts and links it; anything else is dropped
// and the program built from source again, and kept anew.
class ProgramCache {
public:
    struct Counts {
        int loaded = 0;    // programs taken from a blob
        int rejected = 0;  // blobs found but refused (stale, damaged, or turned down by the driver)
        int stored = 0;    // blobs written
    };

    // Where the blobs go; empty switches the cache off (the default).
    static void UseFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& Folder();
    static bool Enabled() { return !Folder().empty(); }

    // The 64-bit hash the blobs are keyed on, of the program's whole source.
    static std::uint64_t HashOf(const std::string& source);

    // A linked program made from the blob kept for this name and source, or 0 when there is none or it
    // is refused. Needs a current GL context.
    static unsigned Load(const std::string& name, std::uint64_t sourceHash);
    // Keeps the linked program's blob for the next start; false when the driver gives none.
    static bool Store(const std::string& name, std::uint64_t sourceHash, unsigned program);
    // The blob's file for a program name.
    static std::filesystem::path FileFor(const std::string& name);

    static const Counts& Tally();
    static void Reset();
};

}  // namespace engine
