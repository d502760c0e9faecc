/*
 * Plays sound effects through a pool of reusable players, starts the music and sets the mixer
 * volumes. One manager is the shared instance and is kept across scene loads; a manager created
 * beside it removes its own children and forwards playback and volume calls to the instance found
 * by Live. A named effect goes from clip lookup to a pooled player, which hands itself back once
 * its source has stopped. AudioSourceFader works apart from all this and fades a single source
 * with a routine.
 */
#include "game/presentation/AudioManager.h"

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

engine::AudioSource* PoolableAudio::Audio() {
    if (!audio) audio = GetComponent<engine::AudioSource>();
    return audio.Get();
}

void PoolableAudio::OnUpdate() {
    auto* source = Audio();
    // A player without a source counts as finished, so it goes back to the pool instead of staying
    // taken.
    if (source && source->IsPlaying()) return;
    if (auto* manager = AudioManager::Instance()) manager->ReturnAudioObject(this);
}

void AudioManager::OnCreate() {
    if (instance && instance.Get() != this) {
        // The scene's hooks name this manager, so it stays as their way to the live one; only what
        // would sound beside the live one (its music, its players) goes.
        // Switched off at once, so its music never takes the one music channel from the live one.
        for (auto* child : std::vector<engine::Transform*>(GetTransform().Children())) {
            // The loop walks a copy of the child list, so changes to the hierarchy made here
            // cannot upset the iteration.
            child->Owner().SetActive(false);
            engine::Destroy(&child->Owner());
        }
        return;
    }
    instance = this;
    // When two effects share a name, the later entry's clips replace the earlier ones.
    for (const auto& effect : Effects) sfxLookup[effect.Name] = effect.Clips;
    // The players are parented to this object, so they are kept across scene loads together with
    // it. Without a template there is no pool, and the pooled Play calls return without a sound.
    if (poolableAudioTemplate)
        playerPool = std::make_unique<Pool::Pool<PoolableAudio>>(
            std::make_unique<Pool::TemplateFactory<PoolableAudio>>(poolableAudioTemplate, &GetTransform()),
            10);
    engine::KeepAcrossSceneLoads(&GetGameObject());
}

std::shared_ptr<engine::AudioClip> AudioManager::GetClip(const std::string& id) const {
    if (auto* live = Live()) return live->GetClip(id);
    auto found = sfxLookup.find(id);
    if (found == sfxLookup.end() || found->second.empty()) {
        engine::Log::Error("Could not find clip with that ID");
        return nullptr;
    }
    const auto& clips = found->second;
    // The upper bound has to be exclusive: three clips need an index of 0, 1 or 2.
    return clips[static_cast<std::size_t>(engine::Random::Global().Range(0, static_cast<int>(clips.size())))];
}

// Gives null on the live manager itself, which ends the forwarding after one step; without this
// check its calls would recurse forever.
AudioManager* AudioManager::Live() const {
    auto* live = instance.Get();
    return live && live != this ? live : nullptr;
}

void AudioManager::Play(const std::string& name) {
    if (auto* live = Live()) return live->Play(name);
    auto* camera = engine::Camera::Main();
    // Playing at the main camera's position keeps a sound without a place of its own close to the
    // view; with no camera it plays at the world origin.
    Play(name, camera ? camera->GetTransform().Position() : glm::vec3(0.0f));
}

void AudioManager::Play(const std::string& name, const glm::vec3& position, float volume, float pitch) {
    if (auto* live = Live()) return live->Play(name, position, volume, pitch);
    if (!playerPool) return;
    auto clip = GetClip(name);
    // The clip is settled before a player is allocated, so an unknown name does not take one out
    // of the pool.
    if (!clip) return;
    if (auto* player = playerPool->Allocate()) PlayOn(*player, clip, position, volume, pitch);
}

void AudioManager::Play(const std::shared_ptr<engine::AudioClip>& clip, const glm::vec3& position,
                        float volume) {
    if (auto* live = Live()) return live->Play(clip, position, volume);
    if (!playerPool || !clip) return;
    if (auto* player = playerPool->Allocate()) PlayOn(*player, clip, position, volume, 1.0f);
}

// Plays on the caller's own source, leaving its volume and pitch as they are. The pool is not
// involved, and GetClip does the forwarding to the live manager.
void AudioManager::Play(const std::string& name, engine::AudioSource& player) {
    auto clip = GetClip(name);
    if (!clip) return;
    player.clip = clip;
    player.Play();
}

void AudioManager::PlayOn(PoolableAudio& player, const std::shared_ptr<engine::AudioClip>& clip,
                          const glm::vec3& position, float volume, float pitch) {
    // A pooled player arrives in its reset state, so it is switched on before its source is
    // started. Volume and pitch are written on every use because the last sound may have left
    // other values.
    player.GetGameObject().SetActive(true);
    player.GetTransform().SetPosition(position);
    auto* source = player.Audio();
    if (!source) return;
    source->clip = clip;
    source->volume = volume;
    source->pitch = pitch;
    source->Play();
}

void AudioManager::ReturnAudioObject(PoolableAudio* audio) {
    if (playerPool && audio) playerPool->Release(audio);
}

std::size_t AudioManager::PooledPlayers() const {
    return playerPool ? playerPool->members.size() : 0;
}

void AudioManager::PlayMusic() {
    if (auto* live = Live()) return live->PlayMusic();
    if (auto* music = musicPlayer.Get()) music->Play();
}

void AudioManager::ToggleMusic(bool on) {
    if (auto* live = Live()) return live->ToggleMusic(on);
    musicOn = on;
    ApplyMusicVolume();
}

void AudioManager::DuckMusic(bool ducked) {
    if (auto* live = Live()) return live->DuckMusic(ducked);
    musicDucked = ducked;
    ApplyMusicVolume();
}

void AudioManager::ApplyMusicVolume() {
    constexpr float Silent = -80.0f;  // decibels
    // Off wins over ducked. The two flags are kept apart so that ending a duck does not bring back
    // music that was switched off, and switching music on during a duck starts it at the ducked
    // level.
    if (mixer) mixer->SetFloat("MusicVolume", !musicOn ? Silent : (musicDucked ? musicDuckDecibels : 0.0f));
}

void SoundCue::Play(const std::string& name) {
    if (auto* manager = AudioManager::Instance()) manager->Play(name);
}

void AudioManager::ToggleSfx(bool on) {
    if (auto* live = Live()) return live->ToggleSfx(on);
    if (mixer) mixer->SetFloat("SFXVolume", on ? 0.0f : -80.0f);
}

void AudioSourceFader::OnCreate() {
    player = GetComponent<engine::AudioSource>();
}

void AudioSourceFader::FadeIn(float seconds) {
    // Two fades running together would both write the volume each frame, so the earlier one is
    // stopped first.
    if (fading) StopRoutine(running);
    if (auto* source = player.Get()) source->Play();
    running = StartRoutine(Fade(seconds, 1.0f, false));
}

void AudioSourceFader::FadeOut(float seconds) {
    if (fading) StopRoutine(running);
    running = StartRoutine(Fade(seconds, 0.0f, true));
}

engine::Routine AudioSourceFader::Fade(float seconds, float target, bool stopAtEnd) {
    fading = true;
    auto* source = player.Get();
    // Fading from the current volume keeps an interrupted fade from jumping. From 0.8 down to 0
    // over 2 seconds, the volume is 0.4 after 1 second.
    const float start = source ? source->volume : target;
    for (float t = 0.0f; t < seconds; t += engine::Time::DeltaTime()) {
        // The source is fetched again after each wait, since it may have been destroyed while the
        // routine was suspended.
        if (auto* live = player.Get()) live->volume = start + (target - start) * (t / seconds);
        co_await engine::NextFrame();
    }
    if (auto* live = player.Get()) {
        // The loop ends without writing the final value, so it is set here. A duration of 0 skips
        // the loop, and its division, and lands here directly.
        live->volume = target;
        if (stopAtEnd) live->Stop();
    }
    fading = false;
}
