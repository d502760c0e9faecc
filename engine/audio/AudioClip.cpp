/*
 * Decodes a sound file into a mixer chunk and makes resampled copies for other pitches on demand.
 * Load always returns a clip; if decoding fails its chunk stays null and ChunkAt returns null. The
 * clip owns the original and the copies cached in pitched, and its destructor releases them.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace engine {

AudioClip::~AudioClip() {
    // Freeing a chunk halts the channels still playing it.
    if (!AudioDevice::IsOpen()) return;
    // ChunkAt never stores the original in pitched, so no chunk is freed twice.
    for (auto& [pitch, resampled] : pitched) Mix_FreeChunk(resampled);
    if (chunk) Mix_FreeChunk(chunk);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    auto clip = std::make_shared<AudioClip>();
    clip->file = file;
    clip->name = file.stem().string();
    const std::string shown = Resources::DisplayName(file);
    if (!AudioDevice::Ensure()) {
        Log::Error("{}: cannot be decoded without an audio output; it plays silence", shown);
        return clip;
    }
    clip->chunk = Mix_LoadWAV(file.string().c_str());
    if (!clip->chunk) {
        Log::Error("{}: cannot be decoded ({}); it plays silence", shown, Mix_GetError());
        return clip;
    }
    // The mixer converts to the output format on loading, so the device's values apply: in stereo,
    // 176400 bytes are 44100 frames, one second at 44100 Hz.
    const int bytesPerFrame = 2 * std::max(1, AudioDevice::Channels());  // 16-bit samples
    clip->length =
        static_cast<float>(clip->chunk->alen / bytesPerFrame) / static_cast<float>(AudioDevice::Frequency());
    return clip;
}

Mix_Chunk* AudioClip::ChunkAt(float pitch) {
    if (!chunk) return nullptr;
    // Pitches are cached by whole percent from 10 to 400; 1.004 rounds to 100 and uses the
    // original.
    const int key = static_cast<int>(std::lround(std::clamp(pitch, 0.1f, 4.0f) * 100.0f));
    if (key == 100) return chunk;
    if (auto found = pitched.find(key); found != pitched.end()) return found->second;
    // Linear resampling of the decoded 16-bit frames: enough for the small pitch shifts effects use.
    const int channels = std::max(1, AudioDevice::Channels());
    const auto* source = reinterpret_cast<const Sint16*>(chunk->abuf);
    const std::size_t frames = chunk->alen / (2 * channels);
    const double step = key / 100.0;
    // Keeps the last read position within the source: 5 frames at step 2 give 3, read at 0, 2 and
    // 4.
    const std::size_t outFrames =
        frames > 1 ? static_cast<std::size_t>(static_cast<double>(frames - 1) / step) + 1 : frames;
    auto* bytes = static_cast<Uint8*>(SDL_malloc(outFrames * 2 * channels));
    if (!bytes) return chunk;
    auto* out = reinterpret_cast<Sint16*>(bytes);
    for (std::size_t i = 0; i < outFrames; ++i) {
        double at = static_cast<double>(i) * step;
        std::size_t a = std::min(frames - 1, static_cast<std::size_t>(at));
        std::size_t b = std::min(frames - 1, a + 1);
        // At position 1.5, frames 1 and 2 count half each.
        double t = at - static_cast<double>(a);
        for (int c = 0; c < channels; ++c) {
            double value = source[a * channels + c] * (1.0 - t) + source[b * channels + c] * t;
            out[i * channels + c] = static_cast<Sint16>(std::lround(value));
        }
    }
    Mix_Chunk* resampled = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(outFrames * 2 * channels));
    if (!resampled) {
        // The mixer takes the buffer without copying it, so on failure it must be freed here.
        SDL_free(bytes);
        return chunk;
    }
    // The chunk owns its samples from here on, so Mix_FreeChunk releases them.
    resampled->allocated = 1;
    pitched[key] = resampled;
    return resampled;
}

}  // namespace engine
