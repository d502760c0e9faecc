#include "engine/audio/AudioSystem.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct State {
    std::vector<AudioSource*> sources;
    std::vector<AudioSource*> channelOwners;
    AudioSource* musicOwner = nullptr;
    bool stepping = false;
    Engine* engine = nullptr;  // compared, never followed (see UiSystem)
    CallbackToken token = 0;
};

State& Live() {
    static State state;
    return state;
}

[[maybe_unused]] const bool registered = [] {
    StaticResets::Register("AudioSystem", [] {
        if (AudioDevice::IsOpen()) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        State& state = Live();
        state.sources.clear();
        state.channelOwners.clear();
        state.musicOwner = nullptr;
    });
    return true;
}();

void Attach() {
    State& state = Live();
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    if (state.engine != engine || !engine->FrameEndAction.Contains(state.token)) {
        state.engine = engine;
        state.token = engine->FrameEndAction.Add([] { AudioSystem::StepAll(); });
    }
}
}  // namespace

void AudioSystem::Add(AudioSource& source) {
    auto& sources = Live().sources;
    if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
    Attach();
}

void AudioSystem::Remove(AudioSource& source) {
    auto& sources = Live().sources;
    auto found = std::find(sources.begin(), sources.end(), &source);
    if (found == sources.end()) return;
    if (Live().stepping)
        *found = nullptr;
    else
        sources.erase(found);
}

int AudioSystem::AcquireChannel(AudioSource& source) {
    auto& owners = Live().channelOwners;
    owners.resize(static_cast<std::size_t>(AudioDevice::ChannelCount()), nullptr);
    for (std::size_t i = 0; i < owners.size(); ++i) {
        if (owners[i]) continue;
        owners[i] = &source;
        return static_cast<int>(i);
    }
    return -1;
}

void AudioSystem::ReleaseChannel(AudioSource& source, int channel) {
    auto& owners = Live().channelOwners;
    if (channel >= 0 && channel < static_cast<int>(owners.size()) &&
        owners[static_cast<std::size_t>(channel)] == &source)
        owners[static_cast<std::size_t>(channel)] = nullptr;
}

void AudioSystem::TakeMusic(AudioSource& source) {
    State& state = Live();
    if (state.musicOwner && state.musicOwner != &source) state.musicOwner->Stop();
    state.musicOwner = &source;
}

void AudioSystem::ReleaseMusic(AudioSource& source) {
    if (Live().musicOwner == &source) Live().musicOwner = nullptr;
}

AudioSource* AudioSystem::MusicOwner() {
    return Live().musicOwner;
}

void AudioSystem::StepAll() {
    State& state = Live();
    state.stepping = true;
    const float seconds = Time::UnscaledDeltaTime();
    const std::size_t count = state.sources.size();
    for (std::size_t i = 0; i < count; ++i) {
        AudioSource* source = state.sources[i];
        if (!source) continue;
        Engine::Guard(*source, "the audio step", [&] { source->Tick(seconds); });
    }
    state.stepping = false;
    std::erase(state.sources, nullptr);
}

}  // namespace engine
