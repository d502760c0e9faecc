/*
 * Covers sound playback through pooled players, and movement along keyed vector curves. The audio
 * manager makes its players as children of its own object when it wakes; an active child is one
 * that is playing, and it goes inactive once its clip ends. The curve cases check sampling and
 * headings near the ends, then a player component that advances its timer by its speed each frame
 * and reports completion once.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/reflect/Json.h"
#include "game/presentation/AnimationCurveVector3.h"
#include "game/presentation/AudioManager.h"
#include "tests/support/GameFixture.h"

namespace {

class AudioTest : public testing_support::GameTest {};

TEST_F(AudioTest, PlayersComeBackToThePoolWhenTheirSoundEndsAndAreUsedAgain) {
    auto* object = engine::GameObject::Create("Audio");
    object->SetActive(false);
    auto* manager = object->AddComponent<AudioManager>();
    manager->poolableAudioTemplate =
        engine::Template::FromDocument(engine::Json::parse(R"({"root": {"name": "Player", "components": [
            {"type": "AudioSource", "playOnAwake": false}, {"type": "PoolableAudio"}]}})"),
                                       "test");
    manager->mixer = engine::Resources::Load<engine::AudioMixer>("Audio/Island/Mixer");
    manager->Effects.push_back({"Pop", {engine::Resources::Load<engine::AudioClip>("Audio/Island/Pop")}});
    object->SetActive(true);
    ASSERT_EQ(manager->PooledPlayers(), 10u);

    auto playing = [&] {
        int count = 0;
        // Adds a bool per child, so the sum is the number of active players.
        for (auto* child : object->GetTransform().Children()) count += child->Owner().ActiveSelf();
        return count;
    };
    manager->Play("Pop", glm::vec3(0.0f));
    manager->Play("Pop", glm::vec3(1.0f));
    EXPECT_EQ(playing(), 2);
    // Twelve frames of 1/60 s are 0.2 s, comfortably past the clip's end.
    Frames(12);  // the pop lasts 0.1 s
    EXPECT_EQ(playing(), 0);
    manager->Play("Pop", glm::vec3(0.0f));
    EXPECT_EQ(manager->PooledPlayers(), 10u) << "no new player was made";
    EXPECT_EQ(manager->GetClip("Nothing"), nullptr);

    float level = 1.0f;
    manager->ToggleMusic(false);
    ASSERT_TRUE(manager->mixer->GetFloat("MusicVolume", level));
    // Music is switched off by setting the mixer's volume to -80 dB and on again by setting it to
    // 0 dB.
    EXPECT_FLOAT_EQ(level, -80.0f);
    manager->ToggleMusic(true);
    manager->mixer->GetFloat("MusicVolume", level);
    EXPECT_FLOAT_EQ(level, 0.0f);
}

TEST(CurveVector3Test, HeadingsLookAheadAndAtTheEndBackOverTheLastStep) {
    Zelk::General::AnimationCurveVector3 curve({{0.0f, {0, 0, 0}}, {1.0f, {2, 0, 0}}, {2.0f, {2, 0, 2}}});
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f).x, 2.0f);
    // A normalized time of 2 lies beyond the end and still yields the last key's value.
    EXPECT_FLOAT_EQ(curve.EvaluateWithNormalizedTime(2.0f).z, 2.0f);
    // Between the first two keys the curve moves along x alone, and between the last two along z
    // alone.
    EXPECT_GT(curve.GetHeading(0.5f).x, 0.99f);
    EXPECT_GT(curve.FinalHeading().z, 0.99f) << "the last 0.02 time units, looking back";
}

class CurvePlayerTest : public testing_support::GameTest {};

TEST_F(CurvePlayerTest, APlayerRunBackwardsStopsOnItsFirstFrameAtTheStart) {
    auto* player =
        engine::GameObject::Create("Curve")->AddComponent<Zelk::General::PlayerAnimationCurveVector3>();
    // The keys start at 0.5 rather than 0, so a timer that stopped at zero would be noticed.
    player->SetCurve(Zelk::General::AnimationCurveVector3({{0.5f, {0, 0, 0}}, {1.5f, {0, 1, 0}}}));
    int completions = 0;
    player->animationCompleteEvent.AddListener([&] { ++completions; });
    player->Speed = -1.0f;
    player->Play();
    // One step back from 0.5 falls before the first key, so the timer is held at 0.5 and the
    // player completes.
    Frames(1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->Timer(), 0.5f);
    EXPECT_EQ(completions, 1);
}

}  // namespace
