#pragma once

#include <vector>

namespace engine {

class AudioListener;
class AudioSource;

// The audio of one engine: keeps its enabled audio sources and listeners, hands out the mixer's effect
// channels and the music channel, and steps every source once a frame in the audio stage (after the
// UI layout) on unscaled time.
class AudioSystem {
public:
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    // A free effect channel now owned by source; -1 when all are busy (the source then plays silently).
    int AcquireChannel(AudioSource& source);
    void ReleaseChannel(AudioSource& source, int channel);
    // The music channel's owner; a new owner stops the old one.
    void TakeMusic(AudioSource& source);
    void ReleaseMusic(AudioSource& source);
    AudioSource* MusicOwner() const { return musicOwner; }
    // The frame's pass.
    void Step();

    // The enabled listeners, in the order they were enabled; the first is the one that hears.
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    AudioListener* ActiveListener() const { return listeners.empty() ? nullptr : listeners.front(); }
    // The master volume, 0..1, over every source.
    float Volume() const { return volume; }
    void SetVolume(float value);

private:
    std::vector<AudioSource*> sources;
    std::vector<AudioSource*> channelOwners;
    AudioSource* musicOwner = nullptr;
    bool stepping = false;
    std::vector<AudioListener*> listeners;
    float volume = 1.0f;
};

}  // namespace engine
