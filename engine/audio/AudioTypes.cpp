/*
 * Makes the audio components and assets known to the engine's data layer. The type registry
 * receives the rolloff enum, the two component classes and the source's operations, while
 * Resources receives one loader per asset type, chosen by file extension. The strings are the
 * names data uses, so renaming a C++ member does not require changing them.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/Resources.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Enum<AudioRolloffMode>("AudioRolloffMode", {{"Logarithmic", AudioRolloffMode::Logarithmic},
                                                         {"Linear", AudioRolloffMode::Linear}});
    // Only the public settings are listed. Playback state such as the position, the channel and
    // the computed gain stays out, since Play and Tick produce it at run time.
    registry.Class<AudioSource>("AudioSource")
        .Base<Behaviour>()
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Field("outputMixer", &AudioSource::outputMixer)
        .Field("outputGroup", &AudioSource::outputGroup)
        .Field("music", &AudioSource::music)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause);
    registry.Class<AudioListener>("AudioListener").Base<Behaviour>();

    Resources::RegisterLoader<AudioClip>(
        {".ogg", ".wav"},
        [](const std::filesystem::path& file, const std::string&) { return AudioClip::Load(file); });
    // This loader can return null, when the JSON document cannot be read.
    Resources::RegisterLoader<AudioMixer>(
        {".mixer.json"},
        [](const std::filesystem::path& file, const std::string&) { return LoadAudioMixer(file); });
}

}  // namespace engine
