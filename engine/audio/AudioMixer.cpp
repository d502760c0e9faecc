/*
 * Turns a mixer document into a tree of volume groups and a table of named parameters that point
 * at them. ReadAudioMixer reports bad entries and carries on, so a partly wrong document still
 * gives a usable mixer. After loading, SetFloat and ClearFloat write a group's decibels, and
 * EffectiveGain reads them afresh up the parent chain, so a change takes effect the next time a
 * source computes its mix.
 */
#include "engine/audio/AudioMixer.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/data/Resources.h"
#include "engine/reflect/JsonReader.h"

namespace engine {

// Twenty decibels are a factor of ten in amplitude: 20 gives 10, -20 gives 0.1. The cut at
// SilentDecibels returns an exact 0 where the formula would still give 0.0001.
float DecibelsToGain(float decibels) {
    if (decibels <= SilentDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    // Gains multiply where decibels would add: a group at -6 under a parent at -20 gets about 0.5
    // * 0.1 = 0.05. One silent ancestor makes the whole product 0. The walk ends because a parent
    // is always an earlier group, so no cycle can form.
    for (const AudioMixerGroup* at = this; at; at = at->parent) gain *= DecibelsToGain(at->volumeDecibels);
    return gain;
}

// A linear search in file order, so of two entries with the same name the earlier one is used.
const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view parameter) const {
    for (const Exposed& entry : exposed)
        if (entry.name == parameter) return &entry;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const Exposed* entry = FindExposed(parameter);
    if (!entry) return false;
    entry->group->SetVolumeDecibels(decibels);
    return true;
}

// Gives the group's own volume, without its ancestors' share, and leaves decibels untouched when
// it returns false.
bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    const Exposed* entry = FindExposed(parameter);
    if (!entry) return false;
    decibels = entry->group->VolumeDecibels();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    const Exposed* entry = FindExposed(parameter);
    if (!entry) return false;
    entry->group->SetVolumeDecibels(entry->initial);
    return true;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : groups)
        if (group->Name() == name) return group.get();
    return nullptr;
}

std::shared_ptr<AudioMixer> ReadAudioMixer(const Json& document, const std::string& source) {
    JsonReader reader(source);
    auto mixer = std::make_shared<AudioMixer>();
    mixer->source = source;
    if (!document.is_object()) {
        reader.Expected("a mixer: {\"groups\": [...], \"exposed\": [...]}", document);
        return mixer;
    }
    // Groups first: a parent must come before its children, and parameters name groups.
    if (auto groups = document.find("groups"); groups != document.end()) {
        auto scope = reader.Member("groups");
        if (!groups->is_array()) reader.Expected("a list of groups", *groups);
        for (std::size_t i = 0; groups->is_array() && i < groups->size(); ++i) {
            auto item = reader.Index(i);
            const Json& json = (*groups)[i];
            if (!json.is_object() || !json.contains("name") || !json["name"].is_string()) {
                reader.Expected("a group: {\"name\": ..., \"parent\": ..., \"volume\": decibels}", json);
                continue;
            }
            auto group = std::make_unique<AudioMixerGroup>();
            group->name = json["name"].get<std::string>();
            // The new group is not in the list yet, so this finds only earlier ones; the first of
            // two equal names is kept.
            if (mixer->FindGroup(group->name)) {
                reader.Error(
                    fmt::format("a group named '{}' comes earlier; this one is dropped", group->name));
                continue;
            }
            // A missing or non-numeric volume leaves the group at its default of 0 dB, which is a
            // gain of 1.
            if (auto volume = json.find("volume"); volume != json.end()) {
                auto member = reader.Member("volume");
                if (volume->is_number())
                    group->volumeDecibels = volume->get<float>();
                else
                    reader.Expected("a volume in decibels", *volume);
            }
            // An absent or null parent makes a root group without any message. A name that is
            // wrong, or belongs to a later group, is reported and also leaves a root.
            if (auto parent = json.find("parent"); parent != json.end() && !parent->is_null()) {
                auto member = reader.Member("parent");
                AudioMixerGroup* found =
                    parent->is_string() ? mixer->FindGroup(parent->get<std::string>()) : nullptr;
                if (!found)
                    reader.Error(fmt::format(
                        "expected an earlier group's name, got {}; the group has no parent", parent->dump()));
                group->parent = found;
            }
            // Groups live on the heap behind unique_ptr, so the raw pointers held as parents and
            // by exposed parameters stay valid when this vector grows.
            mixer->groups.push_back(std::move(group));
        }
    }
    if (auto exposed = document.find("exposed"); exposed != document.end()) {
        auto scope = reader.Member("exposed");
        if (!exposed->is_array()) reader.Expected("a list of exposed parameters", *exposed);
        for (std::size_t i = 0; exposed->is_array() && i < exposed->size(); ++i) {
            auto item = reader.Index(i);
            const Json& json = (*exposed)[i];
            if (!json.is_object() || !json.contains("name") || !json["name"].is_string() ||
                !json.contains("group") || !json["group"].is_string()) {
                reader.Expected("an exposed parameter: {\"name\": ..., \"group\": ...}", json);
                continue;
            }
            AudioMixerGroup* group = mixer->FindGroup(json["group"].get<std::string>());
            if (!group) {
                auto member = reader.Member("group");
                reader.Error(
                    fmt::format("no group is named {}; the parameter is dropped", json["group"].dump()));
                continue;
            }
            // The group's volume as loaded is copied here as the value ClearFloat restores.
            // Several parameters may point at one group, and the last write then decides its
            // volume.
            mixer->exposed.push_back({json["name"].get<std::string>(), group, group->VolumeDecibels()});
        }
    }
    for (const auto& [key, value] : document.items())
        if (key != "groups" && key != "exposed") {
            auto scope = reader.Member(key);
            reader.Warning(fmt::format("a mixer has no member '{}'; it is ignored", key));
        }
    return mixer;
}

// Null means that no document could be read; a document of the wrong shape still gives a mixer,
// without groups.
std::shared_ptr<AudioMixer> LoadAudioMixer(const std::filesystem::path& file) {
    auto document = Resources::ReadJsonFile(file);
    if (!document) return nullptr;
    return ReadAudioMixer(*document, Resources::DisplayName(file));
}

}  // namespace engine
