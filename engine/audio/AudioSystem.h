#pragma once

namespace engine {

class AudioSource;

// Keeps the enabled audio sources, hands out the mixer's effect channels and the music channel, and
// steps every source once a frame (after the after-every-frame calls) on unscaled time.
class AudioSystem {
public:
    static void Add(AudioSource& source);
    static void Remove(AudioSource& source);
    // A free effect channel now owned by source; -1 when all are busy (the source then plays silently).
    static int AcquireChannel(AudioSource& source);
    static void ReleaseChannel(AudioSource& source, int channel);
    // The music channel's owner; a new owner stops the old one.
    static void TakeMusic(AudioSource& source);
    static void ReleaseMusic(AudioSource& source);
    static AudioSource* MusicOwner();
    static void StepAll();
};

}  // namespace engine
