// Writes the game's synthesised sounds into the resources folder: the effects as small mono WAV files
// and the background loop as Ogg Vorbis, under Audio/. The output is committed; run tools/generate-sounds
// after changing a sound. With --check it writes nothing and fails when a committed file differs.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/sounds/Synth.h"

namespace {

// A file that cannot be opened counts as different, so a missing sound fails the check just as a
// changed one does. The comparison is byte for byte, which works because the noise seeds and the
// Ogg stream serial are fixed.
bool Matches(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> existing((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    return existing == bytes;
}

// Replaces whatever the file held. If the open fails, the stream is already in a failed state, so
// the write does nothing and the result is false.
bool Write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources = MERGEISLE_RESOURCES_DIR;
    bool check = false;
    CLI::App cli{"Writes the synthesised sound effects and music loop into the resources folder"};
    cli.add_option("--resources", resources, "The resources folder to write into")->capture_default_str();
    cli.add_flag("--check", check,
                 "Write nothing; fail when a file in the folder differs from what would be written");
    // Returns from main on --help or a bad argument, before any folder or file is touched.
    CLI11_PARSE(cli, argc, argv);

    namespace fs = std::filesystem;
    const fs::path folder = fs::path(resources) / "Audio";
    if (!check) fs::create_directories(folder);

    // Everything is generated in memory first, so an encoder failure below returns before any
    // existing file has been overwritten.
    std::vector<std::pair<fs::path, std::vector<std::uint8_t>>> files;
    for (const auto& sound : sounds::Effects())
        files.emplace_back(folder / (sound.name + ".wav"), sounds::EncodeWav(sound.samples));
    const auto music = sounds::MusicLoop();
    auto ogg = sounds::EncodeOgg(music.samples);
    // EncodeOgg returns no bytes only when encoder setup fails; even empty samples would yield
    // header pages.
    if (ogg.empty()) {
        std::cerr << "The Vorbis encoder could not be set up\n";
        return 1;
    }
    files.emplace_back(folder / (music.name + ".ogg"), std::move(ogg));

    // Failures are counted instead of ending the loop, so one run names each file at fault.
    int problems = 0;
    std::size_t bytes = 0;
    for (const auto& [file, content] : files) {
        bytes += content.size();
        if (check) {
            if (!Matches(file, content)) {
                std::cerr << file.generic_string() << " differs from what the generator writes\n";
                ++problems;
            }
        } else if (!Write(file, content)) {
            std::cerr << "Could not write " << file.generic_string() << "\n";
            ++problems;
        }
    }
    // The size is that of the generated content, rounded down: 2047 bytes print as 1 KB.
    std::cout << (check ? "Checked " : "Wrote ") << files.size() << " sounds (" << bytes / 1024 << " KB) in "
              << folder.generic_string() << "\n";
    return problems == 0 ? 0 : 1;
}
