/*
 * Checks how sources, clips and mixers turn into playing time, level, gain and pan, without
 * listening to anything. The fixture installs a type registry and points the resources at the test
 * sounds; MakeSource gives a source with the Beep clip, which a test starts with Play. Levels,
 * panning and the end of a sound are looked at after engine steps, which bring the sources up to
 * date. The last test leaves these fixtures and loads a list of named sounds to compare their
 * lengths.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/EngineTypes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::LogLevel;
using engine::Resources;

class AudioTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterEngineTypes(registry);
        engine::TypeRegistry::Install(&registry);
    }
    void TearDown() override {
        // The engine is torn down while the registry is still installed; the pointer is then
        // cleared before the registry, a member of this fixture, goes away.
        EngineTest::TearDown();
        engine::TypeRegistry::Install(nullptr);
    }
    engine::EngineSettings Settings() override {
        engine::EngineSettings settings;
        settings.resourcesPath = std::filesystem::path(MERGEISLE_TESTS_DIR) / "engine" / "audio" / "fixtures";
        return settings;
    }
    AudioSource* MakeSource(const char* name, bool playOnAwake = false) {
        auto* object = engine::GameObject::Create(name);
        auto* source = object->AddComponent<AudioSource>();
        source->playOnAwake = playOnAwake;
        source->clip = Resources::Load<AudioClip>("Audio/Beep");
        return source;
    }
    engine::TypeRegistry registry;
};

TEST(AudioMixerTest, DecibelsBecomeGainAndMinusEightyIsSilent) {
    // Gain is 10 to the power of decibels / 20, so -20 gives 0.1 and -6.0206 gives 0.5; from -80
    // down it is 0 outright.
    const std::pair<float, float> cases[] = {{0.0f, 1.0f},    {-6.0206f, 0.5f}, {-20.0f, 0.1f},
                                             {6.0206f, 2.0f}, {-80.0f, 0.0f},   {-144.0f, 0.0f}};
    for (const auto& [decibels, gain] : cases) {
        SCOPED_TRACE(decibels);
        EXPECT_NEAR(engine::DecibelsToGain(decibels), gain, 1e-4f);
    }
    // Just above the limit the formula still holds: about 0.0001, not 0.
    EXPECT_GT(engine::DecibelsToGain(-79.9f), 0.0f);
}

TEST_F(AudioTest, SourcesPlayForTheirClipsLengthOnTheSilentDriver) {
    struct Case {
        const char* name;
        float pitch;
        bool loop;
        int framesPlaying;  // frames of 0.05 s after which it still plays
    };
    // The clip lasts 0.25 s: four frames of 0.05 s reach 0.2 and the fifth ends it. At pitch 2 it
    // lasts 0.125 s, so two frames reach 0.1 and the third ends it. Forty frames are 2 s, eight
    // rounds of the loop.
    const Case cases[] = {
        {"as recorded: 0.25 s", 1.0f, false, 4},
        {"an octave up: half as long", 2.0f, false, 2},
        {"looping: until stopped", 1.0f, true, 40},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        AudioSource* source = MakeSource("Beep");
        ASSERT_NE(source->clip, nullptr);
        EXPECT_FLOAT_EQ(source->clip->Length(), 0.25f);
        source->pitch = test.pitch;
        source->loop = test.loop;
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_GE(source->Channel(), 0);
        for (int i = 0; i < test.framesPlaying; ++i) {
            engine->Step(0.05);
            ASSERT_TRUE(source->IsPlaying()) << "frame " << i + 1;
        }
        engine->Step(0.05);
        EXPECT_EQ(source->IsPlaying(), test.loop);
        // Stop may also be called on a source that has ended by itself; either way the channel
        // reads -1 afterwards.
        source->Stop();
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(source->Channel(), -1);
        engine::Destroy(&source->GetGameObject());
        engine->FinishFrame();
    }
    EXPECT_EQ(engine::AudioDevice::DriverName(), "dummy");
}

TEST_F(AudioTest, PlayOnActivationStartsAndDeactivationStops) {
    auto* object = engine::GameObject::Create("Ambience");
    // Inactive until the clip and loop are set, because activation is what starts it; looping
    // rules out that the sound merely ran to its end before the stop.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = Resources::Load<AudioClip>("Audio/Beep");
    source->loop = true;
    EXPECT_FALSE(source->IsPlaying());
    object->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    object->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, ASourceFollowsItsMixerGroupAndTheExposedParameters) {
    auto mixer = Resources::Load<AudioMixer>("Audio/Main");
    ASSERT_NE(mixer, nullptr);
    AudioSource* effect = MakeSource("Effect");
    effect->loop = true;
    effect->outputMixer = mixer;
    effect->outputGroup = "SFX";
    effect->Play();
    AudioSource* plain = MakeSource("Plain");
    plain->loop = true;
    plain->Play();
    AudioSource* music = MakeSource("Music");
    music->music = true;
    music->loop = true;
    music->outputMixer = mixer;
    music->outputGroup = "Music";
    music->Play();
    ASSERT_EQ(engine->Audio().MusicOwner(), music);

    auto mixed = [](AudioSource* source) { return source->MixerLevel(); };
    struct Case {
        const char* parameter;
        float decibels;
        int effectLevel;  // of 128
        int musicLevel;
    };
    // The rows build on each other, as a parameter keeps its value until it is set again: SFX is
    // still silent in the row that silences the music. The file's -6 dB is a gain of 0.5, and 0.5
    // * 128 is 64.
    const Case cases[] = {
        {nullptr, 0.0f, 64, 128},  // as the file gives: SFX at -6 dB
        {"SFXVolume", -80.0f, 0, 128}, {"MusicVolume", -80.0f, 0, 0},
        {"SFXVolume", 0.0f, 128, 0},   {"MusicVolume", 0.0f, 128, 128},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.parameter ? test.parameter : "the file's values");
        if (test.parameter) {
            EXPECT_TRUE(mixer->SetFloat(test.parameter, test.decibels));
        }
        engine->Step(0.05);
        EXPECT_EQ(mixed(effect), test.effectLevel);
        EXPECT_EQ(mixed(music), test.musicLevel);
        EXPECT_EQ(mixed(plain), 128);
    }
    float decibels = 1.0f;
    // Clearing returns the parameter to the file's value, not to 0 dB.
    EXPECT_TRUE(mixer->ClearFloat("SFXVolume"));
    EXPECT_TRUE(mixer->GetFloat("SFXVolume", decibels));
    EXPECT_NEAR(decibels, -6.0206f, 1e-4f);
    EXPECT_FALSE(mixer->SetFloat("Nope", 0.0f));

    // A group the mixer lacks is one error; the source plays on outside any group.
    engine::LogCapture capture;
    plain->outputMixer = mixer;
    plain->outputGroup = "Voices";
    // Three frames and one error: the missing group is told once, not at every frame.
    Frames(3);
    ASSERT_EQ(capture.Messages(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, "fixtures/Audio/Main.mixer.json has no group named 'Voices'"));
    EXPECT_EQ(mixed(plain), 128);
}

TEST_F(AudioTest, ThreeDSourcesArePannedAndAttenuatedFromTheListener) {
    auto* ears = engine::GameObject::Create("Ears");
    ears->AddComponent<engine::AudioListener>();
    ears->GetTransform().SetLocalEulerAngles({0, 90, 0});  // facing +X: +X is straight ahead, -Z to the right
    struct Case {
        const char* name;
        glm::vec3 at;
        engine::AudioRolloffMode rolloff;
        float blend;
        float gain;
        float pan;
    };
    using engine::AudioRolloffMode;
    // Logarithmic gain is the near distance over the distance, 1 / 10 = 0.1, and stays 1 inside
    // the near distance. Linear falls from 1 at 1 unit to 0 at maxDistance 20, so 5 units give 1 -
    // (5 - 1) / (20 - 1) = 1 - 4 / 19. The blend mixes the placed sound with the plain one: 0.5 *
    // 1 + 0.5 * 0.1 = 0.55, and pan 0.5 * 1 = 0.5.
    const Case cases[] = {
        {"inside the near distance", {0, 0, -0.5f}, AudioRolloffMode::Logarithmic, 1.0f, 1.0f, 1.0f},
        {"ten units to the right", {0, 0, -10}, AudioRolloffMode::Logarithmic, 1.0f, 0.1f, 1.0f},
        {"five units to the left, linear",
         {0, 0, 5},
         AudioRolloffMode::Linear,
         1.0f,
         1.0f - 4.0f / 19.0f,
         -1.0f},
        {"straight ahead", {10, 0, 0}, AudioRolloffMode::Logarithmic, 1.0f, 0.1f, 0.0f},
        {"half placed", {0, 0, -10}, AudioRolloffMode::Logarithmic, 0.5f, 0.55f, 0.5f},
        {"plain stereo", {0, 0, -10}, AudioRolloffMode::Logarithmic, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        AudioSource* source = MakeSource("Placed");
        source->loop = true;
        source->spatialBlend = test.blend;
        source->rolloffMode = test.rolloff;
        source->maxDistance = 20.0f;
        source->GetTransform().SetPosition(test.at);
        source->Play();
        engine->Step(0.02);
        EXPECT_NEAR(source->CurrentGain(), test.gain, 1e-4f);
        EXPECT_NEAR(source->CurrentPan(), test.pan, 1e-4f);
        engine::Destroy(&source->GetGameObject());
        engine->FinishFrame();
    }
}

TEST_F(AudioTest, AFileThatCannotBeDecodedIsLoggedAndPlaysSilence) {
    engine::LogCapture capture;
    auto clip = Resources::Load<AudioClip>("Audio/Broken");
    // A broken file still gives a clip, of length 0, so a source can hold it and be played like
    // any other.
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->IsDecoded());
    EXPECT_EQ(clip->Length(), 0.0f);
    ASSERT_EQ(capture.Messages(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "fixtures/Audio/Broken.wav: cannot be decoded"));

    AudioSource* source = MakeSource("Silent");
    source->clip = clip;
    source->Play();
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace

namespace {

using ShippedSoundsTest = testing_support::EngineTest;

// The fixture is the plain engine one, without the override of Settings above, so the names are
// not looked up among the audio fixtures.
TEST_F(ShippedSoundsTest, EverySynthesisedSoundDecodesAtItsLength) {
    engine::TypeRegistry registry;
    RegisterEngineTypes(registry);
    engine::TypeRegistry::Install(&registry);
    engine::LogCapture capture;
    const std::pair<const char*, float> sounds[] = {
        {"Chop", 0.18f},   {"Mine", 0.35f},          {"PickUp", 0.12f},   {"Merge", 0.46f},
        {"Pop", 0.08f},    {"Hit", 0.15f},           {"Hurt", 0.25f},     {"Coin", 0.32f},
        {"Button", 0.05f}, {"QuestComplete", 0.93f}, {"MusicLoop", 9.6f},
    };
    for (const auto& [name, seconds] : sounds) {
        SCOPED_TRACE(name);
        auto clip = engine::Resources::Load<engine::AudioClip>(std::string("Audio/") + name);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->IsDecoded());
        EXPECT_NEAR(clip->Length(), seconds, 0.01f);
    }
    // An undecodable file logs an error on loading, so an empty log backs up the checks above.
    EXPECT_TRUE(capture.Messages(LogLevel::Error).empty());
    engine::TypeRegistry::Install(nullptr);
}

}  // namespace
