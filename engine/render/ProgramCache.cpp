/*
 * Saves linked GL programs as files and turns them back into programs on a later run. Store writes
 * a text header followed by the driver's blob; Load tests the header, then the bytes, then asks
 * the driver, and Refuse counts and logs each refusal. Folder and counts sit in one process-wide
 * State, so UseFolder has to come before Load or Store, which otherwise do nothing. Both need a
 * current GL context once a folder is set.
 */
#include "engine/render/ProgramCache.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GL.h"

namespace engine {

namespace {
constexpr const char* Magic = "merge-isle program v1";

struct State {
    std::filesystem::path folder;
    ProgramCache::Counts counts;
};

// The one State, built on first use and replaced in place by Reset, so references from Folder and
// Tally stay valid and show later changes.
State& Current() {
    static State state;
    return state;
}

// Folds each byte in by xor, then multiplies, letting the 64-bit product wrap. The unsigned char
// cast stops bytes above 127 from sign-extending over the high bits. Changing either constant
// makes the hashes in kept files stop matching.
std::uint64_t Fnv1a(const char* data, std::size_t size) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// Which driver made a blob: another driver, or another version of this one, cannot read it.
std::string DriverIdentity() {
    return GlString(GL_VENDOR) + " | " + GlString(GL_RENDERER) + " | " + GlString(GL_VERSION);
}

bool DriverKeepsBinaries() {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// Header lines, then the blob: magic, driver, source hash, binary format, byte count, checksum.
struct Header {
    std::string magic;
    std::string driver;
    std::uint64_t sourceHash = 0;
    GLenum format = 0;
    std::size_t size = 0;
    std::uint64_t checksum = 0;
};

// Reads the six lines in the order Store writes them: both hashes in hex, format and size in
// decimal. Text that is no number, or one too large, makes the std::sto calls throw, which counts
// as an unreadable header.
bool ReadHeader(std::istream& in, Header& header) {
    std::string hash, format, size, checksum;
    if (!std::getline(in, header.magic) || !std::getline(in, header.driver) || !std::getline(in, hash) ||
        !std::getline(in, format) || !std::getline(in, size) || !std::getline(in, checksum))
        return false;
    try {
        header.sourceHash = std::stoull(hash, nullptr, 16);
        header.format = static_cast<GLenum>(std::stoul(format));
        header.size = static_cast<std::size_t>(std::stoull(size));
        header.checksum = std::stoull(checksum, nullptr, 16);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void Refuse(const std::string& name, const char* why) {
    ++Current().counts.rejected;
    Log::Info("Program {}: its kept binary is not used ({}); built from source", name, why);
}
}  // namespace

void ProgramCache::UseFolder(const std::filesystem::path& folder) {
    Current().folder = folder;
}

const std::filesystem::path& ProgramCache::Folder() {
    return Current().folder;
}

std::uint64_t ProgramCache::HashOf(const std::string& source) {
    return Fnv1a(source.data(), source.size());
}

std::filesystem::path ProgramCache::FileFor(const std::string& name) {
    return Folder() / (name + ".program");
}

unsigned ProgramCache::Load(const std::string& name, std::uint64_t sourceHash) {
    if (!Enabled() || !DriverKeepsBinaries()) return 0;
    std::ifstream in(FileFor(name), std::ios::binary);
    // No file yet is an ordinary miss: 0, with nothing counted as rejected.
    if (!in) return 0;
    Header header;
    if (!ReadHeader(in, header) || header.magic != Magic) {
        Refuse(name, "unreadable header");
        return 0;
    }
    if (header.driver != DriverIdentity()) {
        Refuse(name, "made by another driver");
        return 0;
    }
    if (header.sourceHash != sourceHash) {
        Refuse(name, "made from other source");
        return 0;
    }
    std::vector<char> blob(header.size);
    in.read(blob.data(), static_cast<std::streamsize>(blob.size()));
    // A short file fails the read; peek then finds extra bytes after the blob. Both are refused
    // before the checksum is worked out.
    if (!in || in.peek() != std::char_traits<char>::eof() ||
        Fnv1a(blob.data(), blob.size()) != header.checksum) {
        Refuse(name, "damaged");
        return 0;
    }
    GLuint program = glCreateProgram();
    glProgramBinary(program, header.format, blob.data(), static_cast<GLsizei>(blob.size()));
    GLint linked = 0;
    // glProgramBinary reports its result through the link status, as glLinkProgram would; a
    // refused blob still leaves a program object to delete.
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        Refuse(name, "turned down by the driver");
        return 0;
    }
    ++Current().counts.loaded;
    return program;
}

bool ProgramCache::Store(const std::string& name, std::uint64_t sourceHash, unsigned program) {
    if (!Enabled() || !DriverKeepsBinaries()) return false;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return false;
    std::vector<char> blob(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, blob.data());
    if (written <= 0) return false;
    // The driver may write fewer bytes than the length it announced, and the header's size and
    // checksum must cover just the real ones.
    blob.resize(static_cast<std::size_t>(written));
    std::error_code error;
    std::filesystem::create_directories(Folder(), error);
    const std::filesystem::path file = FileFor(name);
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // Written under a temporary name, which keeps an unfinished write away from the name Load
        // opens. The inner scope closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        std::ostringstream header;
        header << Magic << "\n"
               << DriverIdentity() << "\n"
               << std::hex << sourceHash << "\n"
               << std::dec << format << "\n"
               << blob.size() << "\n"
               << std::hex << Fnv1a(blob.data(), blob.size()) << "\n";
        out << header.str();
        out.write(blob.data(), static_cast<std::streamsize>(blob.size()));
        if (!out) {
            Log::Warning("Program {}: its binary cannot be kept in {}", name, temporary.string());
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) return false;
    ++Current().counts.stored;
    return true;
}

const ProgramCache::Counts& ProgramCache::Tally() {
    return Current().counts;
}

void ProgramCache::Reset() {
    Current() = State{};
}

}  // namespace engine
