#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

// A sound read from a WAV or Ogg Vorbis file, decoded once into the mixer's output format. A file that
// cannot be decoded is still a clip: it is silent and zero seconds long, and the load logged why.
class AudioClip {
public:
    AudioClip() = default;
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);

    const std::string& Name() const { return name; }
    float Length() const { return length; }  // seconds
    bool IsDecoded() const { return chunk != nullptr; }
    const std::filesystem::path& File() const { return file; }

    // The samples to mix at a pitch (1 as decoded; 2 an octave up and half as long). Other pitches are
    // resampled once and kept. Null for a clip that did not decode.
    Mix_Chunk* ChunkAt(float pitch);

private:
    std::string name;
    std::filesystem::path file;
    float length = 0.0f;
    Mix_Chunk* chunk = nullptr;
    std::map<int, Mix_Chunk*> pitched;  // by pitch in hundredths
};

}  // namespace engine
