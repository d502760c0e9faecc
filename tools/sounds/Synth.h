#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sounds {

// Every sound is mono at this rate: small files, and plenty for short effects and a light loop.
constexpr int SampleRate = 22050;  // frames a second

// Samples in -1..1.
using Samples = std::vector<float>;

// A fixed-seed generator, so the noise in a sound is the same in every run and on every platform.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1) {}
    float Next();  // uniform in -1..1

private:
    std::uint32_t state;
};

struct Sound {
    std::string name;  // the file's name without extension, under resources/Audio
    Samples samples;
};

// The effects the island and the board play.
std::vector<Sound> Effects();
// The background loop: a whole number of bars, so its end meets its start.
Sound MusicLoop();

// 16-bit PCM WAV bytes.
std::vector<std::uint8_t> EncodeWav(const Samples& samples);
// Ogg Vorbis bytes at a fixed stream serial and quality, so the same samples give the same file.
std::vector<std::uint8_t> EncodeOgg(const Samples& samples);

}  // namespace sounds
