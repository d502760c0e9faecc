#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/pool/Pool.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioSource;
class Template;
}  // namespace engine

// One pooled effect player; it hands itself back once its sound has finished.
class PoolableAudio : public engine::Behaviour, public Pool::IResettable {
public:
    engine::AudioSource* Audio();
    void Reset() override { GetGameObject().SetActive(false); }

protected:
    void OnUpdate() override;

private:
    engine::Ref<engine::AudioSource> audio;
};

// Plays named sound effects through pooled players, plays the music, and switches music and effects
// on and off through the mixer's "MusicVolume" and "SFXVolume". The music can also be ducked (held
// musicDuckDecibels under its level, through the same exposed volume) while something asks for the
// player's attention, such as the board over the island.
//
// One manager lives across scene loads. The manager of a scene loaded later is a duplicate: it drops
// its own music and players and passes every call on to the live one, so the scene's hooks, which
// name it, still sound.
class AudioManager : public engine::Behaviour {
public:
    struct SoundEffect {
        std::string Name;
        std::vector<std::shared_ptr<engine::AudioClip>> Clips;
    };

    engine::Ref<engine::AudioSource> musicPlayer;
    std::shared_ptr<engine::Template> poolableAudioTemplate;
    std::shared_ptr<engine::AudioMixer> mixer;
    std::vector<SoundEffect> Effects;
    float musicDuckDecibels = -12.0f;  // decibels under the music's level while ducked

    static AudioManager* Instance() { return instance.Get(); }
    static void Reset() { instance = nullptr; }

    std::shared_ptr<engine::AudioClip> GetClip(const std::string& id) const;
    void Play(const std::string& name);
    void Play(const std::string& name, const glm::vec3& position, float volume = 1.0f, float pitch = 1.0f);
    void Play(const std::shared_ptr<engine::AudioClip>& clip, const glm::vec3& position, float volume);
    void Play(const std::string& name, engine::AudioSource& player);
    // Designer-hook form: at the main camera.
    void PlayAt(const std::string& name) { Play(name); }
    void ReturnAudioObject(PoolableAudio* audio);
    void PlayMusic();
    void ToggleMusic(bool on);
    void ToggleSfx(bool on);
    void DuckMusic(bool ducked);
    bool MusicDucked() const { return musicDucked; }
    std::size_t PooledPlayers() const;

protected:
    void OnCreate() override;

private:
    // The manager that lives across loads, when this one is a duplicate of it.
    AudioManager* Live() const;
    void PlayOn(PoolableAudio& player, const std::shared_ptr<engine::AudioClip>& clip,
                const glm::vec3& position, float volume, float pitch);
    void ApplyMusicVolume();

    bool musicOn = true;
    bool musicDucked = false;

    std::map<std::string, std::vector<std::shared_ptr<engine::AudioClip>>> sfxLookup;
    std::unique_ptr<Pool::Pool<PoolableAudio>> playerPool;
    static inline engine::Ref<AudioManager> instance;
};

// Plays the AudioManager's named effects from the hooks of templates (the board), which cannot name
// the scene's manager; nothing while there is no manager.
class SoundCue : public engine::Behaviour {
public:
    void Play(const std::string& name);
};

// Fades one audio player in and out.
class AudioSourceFader : public engine::Behaviour {
public:
    engine::AudioSource* ConnectedPlayer() const { return player.Get(); }
    bool IsFading() const { return fading; }
    void FadeIn(float seconds);
    void FadeOut(float seconds);

protected:
    void OnCreate() override;

private:
    engine::Routine Fade(float seconds, float target, bool stopAtEnd);
    engine::Ref<engine::AudioSource> player;
    engine::RoutineHandle running;
    bool fading = false;
};
