/*
 * Holds the process-wide mixer output in one function-local static that every query reads. Ensure
 * makes the single opening attempt, first on the default driver and then on the silent one, and
 * records the resulting format. Until that succeeds, Frequency and Channels give 0, DriverName is
 * empty and HaltAll does nothing.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct DeviceState {
    bool tried = false;
    bool open = false;
    int frequency = 0;
    int channels = 0;
};

DeviceState& Device() {
    static DeviceState state;
    return state;
}

// 44.1 kHz stereo 16-bit; 1,024 frames a buffer (23 ms) keeps effects prompt.
constexpr int OutputFrequency = 44100;
constexpr int BufferFrames = 1024;
// Enough for a burst of pooled effects plus the ambient loops of a scene.
constexpr int MixingChannels = 32;

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudioDevice(OutputFrequency, AUDIO_S16SYS, 2, BufferFrames, nullptr, 0) != 0) {
        // Undoes the initialisation, because SDL reads the driver hint only when the audio
        // subsystem starts; left running, the second attempt would keep the first driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

bool AudioDevice::Ensure() {
    DeviceState& state = Device();
    if (state.tried) return state.open;
    // Set before the attempt, so a failure is final too: later calls return the stored false
    // without trying or logging again.
    state.tried = true;
    Mix_Init(MIX_INIT_OGG);
    if (!OpenMixer()) {
        Log::Warning("Audio output could not be opened ({}); sounds play silently", SDL_GetError());
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!OpenMixer()) {
            Log::Error("Audio: even the silent driver could not be opened ({}); clips cannot be decoded",
                       SDL_GetError());
            return false;
        }
    }
    Uint16 format = 0;
    Mix_QuerySpec(&state.frequency, &format, &state.channels);
    Mix_AllocateChannels(MixingChannels);
    state.open = true;
    return true;
}

bool AudioDevice::IsOpen() {
    return Device().open;
}
int AudioDevice::Frequency() {
    return Device().frequency;
}
int AudioDevice::Channels() {
    return Device().channels;
}
int AudioDevice::ChannelCount() {
    return MixingChannels;
}

std::string AudioDevice::DriverName() {
    const char* name = IsOpen() ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

void AudioDevice::HaltAll() {
    if (!IsOpen()) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
}

}  // namespace engine
