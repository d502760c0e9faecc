#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

struct _Mix_Music;

namespace engine {

enum class AudioRolloffMode {
    Logarithmic,  // gain = minDistance / distance beyond minDistance (halves with each doubling)
    Linear,       // falls in a straight line from 1 at minDistance to 0 at maxDistance
};

// Plays a clip. Its play time is counted in the engine's unscaled frame time, so with any driver
// (the silent one headless and in tests included) a sound is playing for exactly its clip's length at
// its pitch, then stops; a looping one plays until stopped. In 3D (spatialBlend above 0) its position
// relative to the AudioListener gives its pan and its distance attenuation.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // 1 as recorded, 2 an octave up and half as long; taken when play starts
    bool loop = false;
    bool playOnAwake = true;  // plays whenever it is enabled with its object active
    bool mute = false;
    float spatialBlend = 0.0f;  // 0 plain stereo, 1 fully placed in the world
    float minDistance = 1.0f;   // world units within which it is at full volume
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    std::shared_ptr<AudioMixer> outputMixer;  // with outputGroup: the group whose volume it follows
    std::string outputGroup;
    bool music = false;  // streams on the one music channel instead of an effect channel

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const { return playing && !paused; }
    float Time() const { return static_cast<float>(position); }  // seconds into the clip

    // What it is mixed at now: the gain (0..1) and the pan (-1 left .. 1 right).
    float CurrentGain() const { return gain; }
    float CurrentPan() const { return pan; }
    int Channel() const { return channel; }  // the effect channel; -1 for none
    // The level the mixer itself holds for its channel (or the music channel), 0..128; -1 when it has none.
    int MixerLevel() const;

    // Advances the play time by seconds and updates the mix; the audio step calls it once a frame.
    void Tick(float seconds);
    void RefreshMix();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ComputeMix();
    void Release();

    std::shared_ptr<AudioClip> playingClip;
    _Mix_Music* musicStream = nullptr;
    double position = 0.0;
    float playingPitch = 1.0f;
    int channel = -1;
    bool playing = false;
    bool paused = false;
    bool reportedGroup = false;
    float gain = 0.0f;
    float pan = 0.0f;
};

// The ears of the scene: 3D sources are panned and attenuated relative to the first enabled listener.
class AudioListener : public Behaviour {
public:
    static AudioListener* Active();
    // The master volume, 0..1, over every source.
    static float Volume();
    static void SetVolume(float value);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
