#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Json.h"

namespace engine {

// Decibels to a linear gain: 0 dB is 1, -6 dB about 0.5, and -80 dB or below is silence.
float DecibelsToGain(float decibels);
constexpr float SilentDecibels = -80.0f;

class AudioMixer;

// One group of the mixer: its own volume in decibels, under its parent's.
class AudioMixerGroup {
public:
    const std::string& Name() const { return name; }
    float VolumeDecibels() const { return volumeDecibels; }
    void SetVolumeDecibels(float decibels) { volumeDecibels = decibels; }
    AudioMixerGroup* Parent() const { return parent; }
    // The product of its own gain and every ancestor's.
    float EffectiveGain() const;

private:
    friend std::shared_ptr<AudioMixer> ReadAudioMixer(const Json&, const std::string&);
    std::string name;
    float volumeDecibels = 0.0f;
    AudioMixerGroup* parent = nullptr;
};

// A ".mixer.json" asset: groups that sources route to, and parameters exposed by name that set a group's
// volume in decibels. Its values are shared by everything that loaded it, for the rest of the run.
class AudioMixer {
public:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // False (and nothing changes) when no parameter has that name.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    // Back to the value the file gave.
    bool ClearFloat(std::string_view parameter);

    AudioMixerGroup* FindGroup(std::string_view name) const;  // null when absent
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return groups; }
    const std::string& Source() const { return source; }

private:
    friend std::shared_ptr<AudioMixer> ReadAudioMixer(const Json&, const std::string&);
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
        float initial;
    };
    const Exposed* FindExposed(std::string_view parameter) const;

    std::string source;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups;
    std::vector<Exposed> exposed;
};

std::shared_ptr<AudioMixer> ReadAudioMixer(const Json& document, const std::string& source);
std::shared_ptr<AudioMixer> LoadAudioMixer(const std::filesystem::path& file);

}  // namespace engine
