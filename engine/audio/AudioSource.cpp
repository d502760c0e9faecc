/*
 * Plays clips through SDL_mixer while keeping its own clock, so the end of a sound is decided by
 * Tick and not by the mixer. Play fixes the clip and pitch, then claims either the music channel
 * or an effect channel from the AudioSystem; without one the source still counts as playing, only
 * silently. Each Tick advances the position and pushes a fresh gain and pan to the mixer. Stop,
 * which also runs on disable and before each Play, hands the channel back.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
AudioSystem& Audio() {
    return Engine::Current().Audio();
}
}  // namespace

AudioListener* AudioListener::Active() {
    return Audio().ActiveListener();
}
float AudioListener::Volume() {
    return Audio().Volume();
}
void AudioListener::SetVolume(float value) {
    Audio().SetVolume(value);
}
void AudioListener::OnEnable() {
    Audio().Add(*this);
}
void AudioListener::OnDisable() {
    Audio().Remove(*this);
}

void AudioSource::OnEnable() {
    Audio().Add(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Audio().Remove(*this);
}

void AudioSource::Play() {
    Stop();
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '{}' is disabled or its object inactive, so it cannot play",
                     GetGameObject().Name());
        return;
    }
    // Sharing the clip and copying the pitch keeps this playback steady when the public fields
    // change before it ends.
    playingClip = clip;
    playingPitch = std::clamp(pitch, 0.1f, 4.0f);
    position = 0.0;
    playing = true;
    paused = false;
    Audio().Add(*this);
    // Without output or samples the source stays in the playing state and Tick runs its clock. A
    // clip that did not decode has length 0, so unless it loops the next Tick stops it.
    if (!AudioDevice::Ensure() || !playingClip->IsDecoded()) {
        ComputeMix();
        return;
    }
    ComputeMix();
    if (music) {
        // Ends the previous owner's playback before this stream starts, as SDL_mixer has a single
        // music channel.
        Audio().TakeMusic(*this);
        musicStream = Mix_LoadMUS(playingClip->File().string().c_str());
        if (musicStream) {
            Mix_VolumeMusic(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
            // SDL_mixer counts plays for music but repeats for a channel, so playing once is 1
            // here and 0 in Mix_PlayChannel below.
            Mix_PlayMusic(musicStream, loop ? -1 : 1);
        }
        return;
    }
    channel = Audio().AcquireChannel(*this);
    if (channel < 0) return;
    // Sets level and balance before the first sample is mixed; otherwise the sound would begin
    // with the settings of the channel's last user.
    RefreshMix();
    Mix_PlayChannel(channel, playingClip->ChunkAt(playingPitch), loop ? -1 : 0);
}

// Halts the channel before giving it back, so the next owner never gets one that is still
// sounding. It leaves the play state alone; Stop resets that.
void AudioSource::Release() {
    if (channel >= 0) {
        if (AudioDevice::IsOpen()) Mix_HaltChannel(channel);
        Audio().ReleaseChannel(*this, channel);
        channel = -1;
    }
    if (musicStream) {
        Mix_FreeMusic(musicStream);  // halts it first
        musicStream = nullptr;
    }
    if (music) Audio().ReleaseMusic(*this);
}

void AudioSource::Stop() {
    Release();
    playing = false;
    paused = false;
    position = 0.0;
    playingClip = nullptr;
}

void AudioSource::Pause() {
    if (!playing || paused) return;
    paused = true;
    if (channel >= 0) Mix_Pause(channel);
    if (musicStream) Mix_PauseMusic();
}

void AudioSource::UnPause() {
    if (!paused) return;
    paused = false;
    if (channel >= 0) Mix_Resume(channel);
    if (musicStream) Mix_ResumeMusic();
}

void AudioSource::Tick(float seconds) {
    if (!playing || paused) return;
    // Position is in clip seconds: at pitch 2, half a second of frame time moves it by one second.
    position += static_cast<double>(seconds) * playingPitch;
    const double length = playingClip ? playingClip->Length() : 0.0;
    if (loop) {
        // Keeps the overshoot, so a 3 second loop that reaches 3.2 continues at 0.2.
        if (length > 0.0) position = std::fmod(position, length);
    } else if (position >= length) {
        Stop();
        return;
    }
    RefreshMix();
}

void AudioSource::ComputeMix() {
    float attenuation = 1.0f;
    float placedPan = 0.0f;
    AudioListener* listener = AudioListener::Active();
    if (spatialBlend > 0.0f && listener) {
        const Transform& ears = listener->GetTransform();
        glm::vec3 offset = GetTransform().Position() - ears.Position();
        float distance = glm::length(offset);
        float nearest = std::max(minDistance, 0.0001f);
        float farthest = std::max(maxDistance, nearest);
        // With minDistance 1, a distance of 4 gives 0.25. The clamp stops the fall at maxDistance,
        // so the gain levels off there and does not reach 0.
        if (rolloffMode == AudioRolloffMode::Logarithmic) {
            attenuation = nearest / std::clamp(distance, nearest, farthest);
        } else {
            // With distances 1 and 5, a sound at 2 gets 1 - 1/4 = 0.75. The floor on the divisor
            // covers equal distances.
            attenuation = 1.0f - (std::clamp(distance, nearest, farthest) - nearest) /
                                     std::max(farthest - nearest, 0.0001f);
        }
        // The pan is the sideways part of the unit direction in the listener's own space. A source
        // at the ears has no direction and stays centred.
        if (distance > 0.0001f)
            placedPan = glm::dot(ears.InverseTransformDirection(offset / distance), glm::vec3(1, 0, 0));
    }
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    // Blends from no attenuation towards the full one: 0.25 at a blend of 0.5 gives 0.625.
    attenuation = 1.0f + (attenuation - 1.0f) * blend;
    pan = std::clamp(placedPan * blend, -1.0f, 1.0f);
    float group = 1.0f;
    if (outputMixer && !outputGroup.empty()) {
        if (AudioMixerGroup* found = outputMixer->FindGroup(outputGroup)) {
            group = found->EffectiveGain();
        } else if (!reportedGroup) {
            // The mix is recomputed every frame, so this flag limits the message to once per
            // source.
            reportedGroup = true;
            Log::Error("AudioSource on '{}': {} has no group named '{}'; the source plays outside any group",
                       GetGameObject().Name(), outputMixer->Source(), outputGroup);
        }
    }
    gain = mute ? 0.0f : std::clamp(volume * group * attenuation * AudioListener::Volume(), 0.0f, 1.0f);
}

int AudioSource::MixerLevel() const {
    if (!AudioDevice::IsOpen()) return -1;
    if (musicStream) return Mix_VolumeMusic(-1);
    return channel >= 0 ? Mix_Volume(channel, -1) : -1;
}

void AudioSource::RefreshMix() {
    ComputeMix();
    if (!AudioDevice::IsOpen()) return;
    const int level = static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
    if (musicStream) {
        Mix_VolumeMusic(level);
        return;
    }
    if (channel < 0) return;
    Mix_Volume(channel, level);
    // Balance: the far side fades out as the sound moves over, the near side stays full.
    auto side = [](float amount) {
        return static_cast<Uint8>(std::lround(255.0f * std::clamp(amount, 0.0f, 1.0f)));
    };
    // At pan 0.5 the left side gets 128 and the right side, clamped, the full 255.
    Mix_SetPanning(channel, side(1.0f - pan), side(1.0f + pan));
}

}  // namespace engine
