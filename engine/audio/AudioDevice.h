#pragma once

#include <string>

struct Mix_Chunk;

namespace engine {

// The one SDL_mixer output of the process, opened on first use and kept until exit. When the sound card
// cannot be opened, SDL's dummy driver is used instead, so clips still decode and play silently.
class AudioDevice {
public:
    // True once the mixer is open (on the real card or on the dummy driver).
    static bool Ensure();
    static bool IsOpen();
    static int Frequency();     // frames a second of the mixed output
    static int Channels();      // 2 for stereo
    static int ChannelCount();  // mixing channels for sound effects
    // The driver in use: "dummy" headless and in tests.
    static std::string DriverName();
    // Silences every effect channel and the music (the static resets: a new program starts silent).
    static void HaltAll();
};

}  // namespace engine
