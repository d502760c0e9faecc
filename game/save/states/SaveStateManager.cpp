/*
 * Takes snapshots of the managed save values, keeps them as text files and brings them back into
 * the running game. Saving goes from the values to a SaveState, to JSON, to a file that replaces
 * the earlier one only when complete. Loading parses the whole text first, then puts each entry
 * into its save value and restarts the game through ResetGameHandler without a wipe. File paths
 * for saving, loading and deleting come from FileOf, which applies the name rules. Changes to save
 * values are blocked from the end of the restore until the first scene has loaded.
 */
#include "game/save/states/SaveStateManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/save/FilePathHelper.h"
#include "game/save/SaveJson.h"
#include "game/save/SaveManager.h"
#include "game/save/states/ResetGameHandler.h"
#include "game/services/Dialog.h"
#include "game/services/Privacy.h"

namespace Zelk::Save {

namespace fs = std::filesystem;
using Serialization::BoxedValue;
using Serialization::Serializer;

namespace {

// Holds the dot, because path::extension() returns it too and the two are compared directly.
constexpr const char* Extension = ".txt";

// A folder that does not exist gives an empty list. The names are sorted because a directory
// iterator promises no order.
std::vector<std::string> TxtStemsIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return names;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::error_code fileError;
        // A file whose name could not be loaded back is not offered.
        if (entry.is_regular_file(fileError) && entry.path().extension() == Extension &&
            !SaveStateManager::NameProblem(entry.path().stem().string()))
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The file's text, refused by its size before a byte is read: a snapshot larger than any stored text
// may be (MaxTextBytes) is not one, and reading it whole first cost twice its size in memory.
std::optional<std::string> ReadSnapshotFile(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error) {
        engine::Log::Error("Could not read the save state {}: {}", file.string(), error.message());
        return std::nullopt;
    }
    if (size > Serialization::MaxTextBytes) {
        engine::Log::Error(
            "The save state {} is {} bytes, more than the {} a save state may hold; it is not read",
            file.string(), size, Serialization::MaxTextBytes);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("Could not read the save state {}", file.string());
        return std::nullopt;
    }
    // At most one byte past the limit, should the file have grown since its size was taken.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Asking for one byte more than the size normally ends in end-of-file, which sets the fail
    // bit, so only bad() means a real read error. A 10-byte file is asked for 11 bytes, yields 10,
    // and the text is then cut to gcount(), 10.
    if (in.bad()) {
        engine::Log::Error("Could not read the save state {}", file.string());
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// Puts back the text a value had before a failed restore.
void Restore(SaveValue<>& value, const std::string& previous) {
    value.Save(previous);
    value.Load();
}

}  // namespace

fs::path SaveStateManager::AbsoluteStreamingAssetsFileDirectory() {
    return fs::path(engine::Application::PersistentDataPath().string() + "/Zelk/SaveStates");
}

// Returns the first rule the name breaks, as a string literal that nobody has to free, or nullptr
// for a usable name. It logs nothing, so TxtStemsIn can use it as a quiet filter; IsValidStateName
// is the variant that logs.
const char* SaveStateManager::NameProblem(const std::string& name) {
    if (name.empty()) return "it is empty";
    if (name.size() > MaxNameBytes) return "it is longer than 200 bytes";
    if (name == ".") return "it names the folder itself";
    if (name.find_first_of("/\\") != std::string::npos) return "it holds a path separator";
    // Refused anywhere in the name, so "a..b" fails as well.
    if (name.find("..") != std::string::npos) return "it holds \"..\"";
    if (name.find(':') != std::string::npos) return "it holds a colon";
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters, which would refuse every name with non-ASCII UTF-8 letters.
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return "it holds a control character";
    return nullptr;
}

bool SaveStateManager::IsValidStateName(const std::string& name) {
    const char* problem = NameProblem(name);
    if (problem)
        engine::Log::Error("The save state name {} is refused: {}", engine::QuoteJson(name), problem);
    return problem == nullptr;
}

// An empty result has already been logged, so callers just stop. The file itself need not exist.
std::optional<fs::path> SaveStateManager::FileOf(const SaveStateInfo& info) {
    if (!IsValidStateName(info.StateName())) return std::nullopt;
    fs::path folder = info.StateSource() == SaveStateInfo::Source::DuringGameplaySave
                          ? AbsoluteStreamingAssetsFileDirectory()
                          : Helper::FilePathHelper::GetAbsolutePath(RelativeResourcesSaveFileDirectory);
    fs::path file = folder / (info.StateName() + Extension);
    // The name rules keep the file in its folder; this holds even when a link inside points elsewhere.
    std::error_code error;
    // weakly_canonical resolves links in the part of the path that exists and accepts a missing
    // rest, so a state not yet saved passes too. If a.txt is a link to a file in another folder,
    // its resolved parent differs from realFolder and it is refused.
    fs::path realFolder = fs::weakly_canonical(folder, error);
    fs::path realFile = error ? fs::path() : fs::weakly_canonical(file, error);
    if (error || realFile.parent_path() != realFolder) {
        engine::Log::Error("The save state {} would lie outside {}; refused",
                           engine::QuoteJson(info.StateName()), folder.string());
        return std::nullopt;
    }
    return file;
}

std::vector<std::string> SaveStateManager::ResourcesSaveStateNames() {
    return TxtStemsIn(engine::Resources::Root() / ResourcesSaveStateFolder);
}

std::shared_ptr<engine::TextAsset> SaveStateManager::GetSaveStateAsset(const std::string& name) {
    const auto names = ResourcesSaveStateNames();
    // Only a name found in the listing is passed on to Load, so the name rules hold here without a
    // call to FileOf.
    if (std::find(names.begin(), names.end(), name) == names.end()) return nullptr;
    return engine::Resources::Load<engine::TextAsset>(std::string(ResourcesSaveStateFolder) + "/" + name +
                                                      Extension);
}

// A name present in both places appears twice, told apart by its source; the assets come first.
std::vector<SaveStateInfo> SaveStateManager::GetSaveStateInfos() {
    std::vector<SaveStateInfo> infos;
    for (const auto& name : ResourcesSaveStateNames())
        infos.emplace_back(name, SaveStateInfo::Source::EditorAsset);
    for (const auto& name : TxtStemsIn(AbsoluteStreamingAssetsFileDirectory()))
        infos.emplace_back(name, SaveStateInfo::Source::DuringGameplaySave);
    return infos;
}

SaveState SaveStateManager::GetCurrentSaveState() {
    SaveManager::Initialize();
    SaveState state;
    for (const auto& [key, value] : SaveManager::ManagedSaveValueInstanceLookup()) {
        BoxedValue boxed;
        // A value that gives no object gets no entry, so loading this snapshot later leaves that
        // value as it is.
        if (value->TryGetValueAsObject(boxed)) state.saveStateEntries[value->SaveKey()] = std::move(boxed);
    }
    return state;
}

std::string SaveStateManager::GetCurrentSaveStateSerialized() {
    return Serializer::Serialize(GetCurrentSaveState());
}

// Writes to a temporary file beside the target and renames it over the target at the end. Until
// that rename the earlier state stays whole, whichever step fails.
bool SaveStateManager::WriteFile(const fs::path& file, const std::string& text) {
    std::error_code error;
    // The error is not looked at here: without the folder, the open below fails and reports it.
    fs::create_directories(file.parent_path(), error);
    // It must be in the target's folder, since rename cannot cross file systems. For "a.txt" it is
    // ".a.txt.tmp", whose extension keeps a leftover out of TxtStemsIn's list.
    const fs::path temporary = file.parent_path() / ("." + file.filename().string() + ".tmp");
    auto fail = [&](const char* step) {
        engine::Log::Error("Could not write the save state {} ({}: {}); any earlier one is kept",
                           file.string(), step, std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    };
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open");
    const char* at = text.data();
    std::size_t left = text.size();
    // write may take fewer bytes than asked: if 4096 of 10000 are taken, the next round starts at
    // byte 4096 with 5904 left. An interruption by a signal before any byte was written is simply
    // tried again.
    while (left > 0) {
        ssize_t wrote = ::write(fd, at, left);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            ::close(fd);
            return fail("write");
        }
        at += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
    // Flushed before the rename, so that after a crash the final name does not stand for contents
    // that never reached the disk.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("flush");
    }
    if (::close(fd) != 0) return fail("close");
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail("rename");
    return true;
}

// The name is checked before the snapshot is taken. An exception while taking or serializing it is
// logged and becomes false, with no file touched.
bool SaveStateManager::WriteCurrentState(const SaveStateInfo& info) {
    auto file = FileOf(info);
    if (!file) return false;
    std::string text;
    try {
        text = GetCurrentSaveStateSerialized() + "\n";
    } catch (const std::exception& error) {
        engine::Log::Error("Could not take a save state: {}", error.what());
        return false;
    }
    return WriteFile(*file, text);
}

void SaveStateManager::SaveCurrentState(const SaveStateInfo& info) {
    auto file = FileOf(info);
    if (!file) return;
    // Holds its own copy of info, so it does not depend on the caller's object when the dialog
    // runs it. The snapshot is taken when this runs, so after a confirmed overwrite it shows the
    // values of that moment, not those when the question was asked.
    auto write = [info] { WriteCurrentState(info); };
    std::error_code error;
    if (!fs::exists(*file, error)) {
        write();
        return;
    }
    // An existing state of the EditorAsset source is left as it is, without a question or a log
    // entry.
    if (info.StateSource() == SaveStateInfo::Source::DuringGameplaySave)
        NativeDialog::Dialog::OpenDialog("File Already Exists", "Do you want to overwrite", "OK", write,
                                         "Cancel", nullptr);
}

// A state that is not there ends the call silently, while text that cannot be parsed is logged.
// Parsing is complete before the overload below changes the first value.
void SaveStateManager::LoadSaveState(const SaveStateInfo& info,
                                     const std::optional<ResetGameDisplayOptions>& options) {
    std::string text;
    if (info.StateSource() == SaveStateInfo::Source::DuringGameplaySave) {
        auto file = FileOf(info);
        if (!file) return;
        std::error_code error;
        if (!fs::is_regular_file(*file, error)) return;
        auto read = ReadSnapshotFile(*file);
        if (!read) return;
        text = std::move(*read);
    } else {
        auto asset = GetSaveStateAsset(info.StateName());
        if (!asset) return;
        text = asset->Text();
    }
    SaveState state;
    try {
        state = Serializer::Deserialize<SaveState>(text);
    } catch (const std::exception& error) {
        engine::Log::Error("The save state {} cannot be read, so nothing is restored: {}",
                           engine::QuoteJson(info.StateName()), error.what());
        return;
    }
    LoadSaveState(state, options, nullptr);
}

// Entries are restored one by one, and one that fails is logged and put back without stopping the
// others, so a load can be partial. Save values that have no entry in the state keep what they
// hold. The completion runs after the restart, once the changes are unblocked.
void SaveStateManager::LoadSaveState(const SaveState& state,
                                     const std::optional<ResetGameDisplayOptions>& options,
                                     Completion completion) {
    // Checked before anything is restored, so a refused load leaves the store as it was.
    if (ResetGameHandler::RefuseWhileUnderWay("save state load")) return;
    SaveManager::Initialize();
    const auto& registry = engine::TypeRegistry::Instance();
    const auto& consent = Privacy::GDPRManager::SavedHasGivenConsent;
    for (const auto& [key, entry] : state.saveStateEntries) {
        // The answer to the terms is the player's, not part of the situation a state captures: a state
        // taken by someone who accepted must not accept for this player behind the question's back.
        if (consent && key == consent->SaveKey()) continue;
        std::shared_ptr<SaveValue<>> value;
        const auto& managed = SaveManager::ManagedSaveValueInstanceLookup();
        // A key with no managed instance may still belong to a variant that can be created from
        // the key; if that fails too, the entry is skipped with a warning.
        if (auto found = managed.find(key); found != managed.end())
            value = found->second;
        else
            SaveManager::TryCreatePossibleVariantFromSaveKey(key, value);
        if (!value) {
            engine::Log::Warning(
                "Save State recover issue. Couldn't find SaveValue field in Assembly matching save key: {}",
                key);
            continue;
        }
        // Must be taken before Save below, as it is the only copy to go back to.
        const std::string previous = value->GetSerializedValue();
        std::string text;
        try {
            text = Serializer::Serialize(entry);
            // Stored text of another kind would load as the value's default: the entry is refused instead.
            if (entry.TypeName(registry) != value->ValueTypeName(registry))
                throw Serialization::SerializationError("a " + entry.TypeName(registry) +
                                                        " where the value holds a " +
                                                        value->ValueTypeName(registry));
            // A kind mismatch has thrown before this point. If Load throws, the new text has
            // already been passed to Save, which is why the handler puts the previous text back.
            value->Save(text);
            value->Load();
        } catch (const std::exception& error) {
            engine::Log::Warning(
                "Save State recover issue. Failed to deserialize data for save key: {}. Serialized data: {} "
                "({})",
                key, text, error.what());
            // Has its own try because an exception leaving this handler would end the loop,
            // dropping the remaining entries and the restart.
            try {
                Restore(*value, previous);
            } catch (const std::exception& again) {
                engine::Log::Error("The save value '{}' could not be put back: {}", key, again.what());
            }
        }
    }
    // Keeps the scene that is about to go from saving its old state over the restored values.
    // Without a wipe ResetGame does not touch this block, so the completion has to lift it. The
    // check at the top matters here too: a refused ResetGame would never run the completion, and
    // the block would stay.
    SaveManager::BlockAllChanges(true);
    ResetGameHandler::ResetGame(false, options, [completion = std::move(completion)] {
        SaveManager::BlockAllChanges(false);
        if (completion) completion();
    });
}

void SaveStateManager::DeleteSaveState(const SaveStateInfo& info) {
    if (info.StateSource() == SaveStateInfo::Source::EditorAsset) {
        engine::Log::Error(
            "Cannot delete save states stored in project from here. Just delete them in the Editor");
        return;
    }
    auto file = FileOf(info);
    if (!file) return;
    std::error_code error;
    // Only a regular file is removed, so a folder that happens to be called "a.txt" stays.
    if (fs::is_regular_file(*file, error)) fs::remove(*file, error);
    if (error) engine::Log::Error("Could not delete the save state {}: {}", file->string(), error.message());
}

}  // namespace Zelk::Save
