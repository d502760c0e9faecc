/*
 * Tracks sources and listeners by raw pointer and arbitrates the mixer's channels between them.
 * Sources register on enable and must be removed before they die, since Step calls through these
 * pointers. A Tick may stop, remove or add sources, so the list keeps its positions stable during
 * the pass and is compacted afterwards.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

void AudioSystem::Add(AudioSource& source) {
    if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    auto found = std::find(sources.begin(), sources.end(), &source);
    if (found == sources.end()) return;
    // Erasing here would shift the entries under Step's index and skip a source, so the slot is
    // only emptied.
    if (stepping)
        *found = nullptr;
    else
        sources.erase(found);
}

int AudioSystem::AcquireChannel(AudioSource& source) {
    channelOwners.resize(static_cast<std::size_t>(AudioDevice::ChannelCount()), nullptr);
    for (std::size_t i = 0; i < channelOwners.size(); ++i) {
        if (channelOwners[i]) continue;
        channelOwners[i] = &source;
        return static_cast<int>(i);
    }
    return -1;
}

// The owner check keeps a stale release from freeing a channel that now belongs to another source.
void AudioSystem::ReleaseChannel(AudioSource& source, int channel) {
    if (channel >= 0 && channel < static_cast<int>(channelOwners.size()) &&
        channelOwners[static_cast<std::size_t>(channel)] == &source)
        channelOwners[static_cast<std::size_t>(channel)] = nullptr;
}

void AudioSystem::TakeMusic(AudioSource& source) {
    // Stopping the old owner calls back into ReleaseMusic, which clears musicOwner; the new owner
    // is recorded after that.
    if (musicOwner && musicOwner != &source) musicOwner->Stop();
    musicOwner = &source;
}

void AudioSystem::ReleaseMusic(AudioSource& source) {
    if (musicOwner == &source) musicOwner = nullptr;
}

void AudioSystem::Step() {
    stepping = true;
    const float seconds = Time::UnscaledDeltaTime();
    // Sources added during the pass land beyond this count and get their first Tick next frame.
    const std::size_t count = sources.size();
    for (std::size_t i = 0; i < count; ++i) {
        AudioSource* source = sources[i];
        if (!source) continue;
        Engine::Guard(*source, "the audio step", [&] { source->Tick(seconds); });
    }
    stepping = false;
    std::erase(sources, nullptr);
}

void AudioSystem::Add(AudioListener& listener) {
    listeners.push_back(&listener);
}

void AudioSystem::Remove(AudioListener& listener) {
    std::erase(listeners, &listener);
}

void AudioSystem::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine
