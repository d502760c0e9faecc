/*
 * Describes the audio, curve, motion, island and transition types to the engine's type registry.
 * Each chain ties a string to a C++ type and then ties further strings to its fields and
 * operations through member pointers. RegisterMotionTypes is the one entry point: it runs the two
 * helpers in the unnamed namespace first, then registers the remaining types itself. Two classes
 * that keep static state also hand a reset function to StaticResets, which is separate from the
 * type registry.
 */
#include "game/presentation/PresentationTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/StaticReset.h"
#include "engine/data/Template.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "game/pool/PoolableParticleSystem.h"
#include "game/presentation/AnimationCurveVector3.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/BezierCurve.h"
#include "game/presentation/BezierPath.h"
#include "game/presentation/IslandTerrain.h"
#include "game/presentation/PositionTweener.h"
#include "game/presentation/ScaleByValue.h"
#include "game/ui/BaseTransition.h"

namespace {

void RegisterAudioTypes(engine::TypeRegistry& registry) {
    // Passes the address of Reset without calling it here; the string labels the entry in the
    // reset list and is not a type registration.
    engine::StaticResets::Register("AudioManager", &AudioManager::Reset);
    // This nested type is registered under its short name, without the AudioManager prefix, so the
    // string must not clash with another registered type. It names no base, as it is data and not
    // a behaviour.
    registry.Class<AudioManager::SoundEffect>("SoundEffect")
        .Field("Name", &AudioManager::SoundEffect::Name)
        .Field("Clips", &AudioManager::SoundEffect::Clips);
    // The compiler checks the member pointers but not the strings. Renaming a member in C++ forces
    // a change to the pointer only; the string can stay as it is, and changing it affects whatever
    // looks the member up by name.
    registry.Class<AudioManager>("AudioManager")
        .Base<engine::Behaviour>()
        .Field("musicPlayer", &AudioManager::musicPlayer)
        .Field("poolableAudioTemplate", &AudioManager::poolableAudioTemplate)
        .Field("mixer", &AudioManager::mixer)
        .Field("Effects", &AudioManager::Effects)
        .Field("musicDuckDecibels", &AudioManager::musicDuckDecibels)
        .Operation("PlayAt", &AudioManager::PlayAt)
        .Operation("PlayMusic", &AudioManager::PlayMusic)
        .Operation("ToggleMusic", &AudioManager::ToggleMusic)
        .Operation("ToggleSfx", &AudioManager::ToggleSfx)
        .Operation("DuckMusic", &AudioManager::DuckMusic);
    // One operation and no fields, so this registration offers a way to trigger a cue but nothing
    // to set on it.
    registry.Class<SoundCue>("SoundCue").Base<engine::Behaviour>().Operation("Play", &SoundCue::Play);
    registry.Class<PoolableAudio>("PoolableAudio").Base<engine::Behaviour>();
    registry.Class<AudioSourceFader>("AudioSourceFader")
        .Base<engine::Behaviour>()
        .Operation("FadeIn", &AudioSourceFader::FadeIn)
        .Operation("FadeOut", &AudioSourceFader::FadeOut);
}

// Kept out of the header by the unnamed namespace, so types can be added here without touching any
// caller.
void RegisterCurveTypes(engine::TypeRegistry& registry) {
    registry.Class<BezierPoint>("BezierPoint")
        .Base<engine::Behaviour>()
        .Field("handle", &BezierPoint::handle);
    registry.Class<BezierAutoPath>("BezierAutoPath")
        .Base<engine::Behaviour>()
        .Operation("AutoResolve", &BezierAutoPath::AutoResolve);
    // The string leaves out the Zelk::General namespace, so lookups by name use the bare class
    // name. The events are registered as fields, next to Speed, while the two ways to drive the
    // animation are operations.
    registry.Class<Zelk::General::PlayerAnimationCurveVector3>("PlayerAnimationCurveVector3")
        .Base<engine::Behaviour>()
        .Field("vector3UpdatedEvent", &Zelk::General::PlayerAnimationCurveVector3::vector3UpdatedEvent)
        .Field("fractionCompleteUpdatedEvent",
               &Zelk::General::PlayerAnimationCurveVector3::fractionCompleteUpdatedEvent)
        .Field("animationCompleteEvent", &Zelk::General::PlayerAnimationCurveVector3::animationCompleteEvent)
        .Field("Speed", &Zelk::General::PlayerAnimationCurveVector3::Speed)
        .Operation("Play", &Zelk::General::PlayerAnimationCurveVector3::Play)
        .Operation("SetNormalizedTime", &Zelk::General::PlayerAnimationCurveVector3::SetNormalizedTime);
}

}  // namespace

// Covers more than its name says: audio, island and transition types are registered from here too,
// so a caller needs this single call for all of them.
void RegisterMotionTypes(engine::TypeRegistry& registry) {
    RegisterCurveTypes(registry);
    RegisterAudioTypes(registry);
    registry.Class<PoolableParticleSystem>("PoolableParticleSystem").Base<engine::Behaviour>();
    registry.Class<PEDestoryTimed>("PEDestoryTimed").Base<engine::Behaviour>();
    // SetScale multiplies fullScale by the value without clamping it: with fullScale at 2 on each
    // axis, 0.5 gives 1 and 1.2 gives 2.4, so a curve that overshoots shows as an overshoot.
    registry.Class<ScaleByValue>("ScaleByValue")
        .Base<engine::Behaviour>()
        .Field("fullScale", &ScaleByValue::fullScale)
        .Operation("SetScale", &ScaleByValue::SetScale);
    // Transition is not registered as an operation, so this chain gives no way to start a slide by
    // name. onUI has to be set before OnCreate runs, because that is when the rectangle is looked
    // up; set later, the object's world position is moved instead.
    registry.Class<PositionTweener>("PositionTweener")
        .Base<engine::Behaviour>()
        .Field("transitionCurve", &PositionTweener::transitionCurve)
        .Field("onUI", &PositionTweener::onUI);

    // Reset clears the static reference behind Instance(), which would otherwise carry over from
    // one run to the next, as static members outlive any single scene.
    engine::StaticResets::Register("IslandTerrain", &IslandTerrain::Reset);
    // Lists every public field of the class in the order of the header; the build time is a
    // private result and stays out. A field added to the header is unknown to the registry until
    // it is added here as well. There are no operations, since the build starts from OnCreate.
    registry.Class<IslandTerrain>("IslandTerrain")
        .Base<engine::Behaviour>()
        .Field("size", &IslandTerrain::size)
        .Field("resolution", &IslandTerrain::resolution)
        .Field("radius", &IslandTerrain::radius)
        .Field("grassHeight", &IslandTerrain::grassHeight)
        .Field("hillHeight", &IslandTerrain::hillHeight)
        .Field("seaDepth", &IslandTerrain::seaDepth)
        .Field("pathWidth", &IslandTerrain::pathWidth)
        .Field("seed", &IslandTerrain::seed)
        .Field("floorLayer", &IslandTerrain::floorLayer)
        .Field("shoreLayer", &IslandTerrain::shoreLayer)
        .Field("shoreDepth", &IslandTerrain::shoreDepth)
        .Field("dressingLayer", &IslandTerrain::dressingLayer)
        .Field("hills", &IslandTerrain::hills)
        .Field("pathPoints", &IslandTerrain::pathPoints)
        .Field("grounded", &IslandTerrain::grounded)
        .Field("treeDressing", &IslandTerrain::treeDressing)
        .Field("rockDressing", &IslandTerrain::rockDressing)
        .Field("treeCount", &IslandTerrain::treeCount)
        .Field("rockCount", &IslandTerrain::rockCount)
        .Field("groundMaterial", &IslandTerrain::groundMaterial)
        .Field("waterMaterial", &IslandTerrain::waterMaterial);

    using namespace Zelk::Transition;
    // Each string is paired with its enumerator and not with a number, so reordering the
    // enumerators leaves these pairs correct. A new state needs its own pair here.
    registry.Enum<BaseTransition::SyncState>("SyncState", {{"NoSync", BaseTransition::SyncState::NoSync},
                                                           {"In", BaseTransition::SyncState::In},
                                                           {"Out", BaseTransition::SyncState::Out}});
    // Holds what the transitions have in common: the sync state, the four start and complete
    // events and the operations. The concrete types below name this class as their base and list
    // only what they add.
    registry.Class<BaseTransition>("BaseTransition")
        .Base<engine::Behaviour>()
        .Abstract()
        .Field("StartSyncState", &BaseTransition::StartSyncState)
        .Field("disableObjectOnFullyOut", &BaseTransition::disableObjectOnFullyOut)
        .Field("screenTransitionInStartEvent", &BaseTransition::screenTransitionInStartEvent)
        .Field("screenTransitionInCompleteEvent", &BaseTransition::screenTransitionInCompleteEvent)
        .Field("screenTransitionOutStartEvent", &BaseTransition::screenTransitionOutStartEvent)
        .Field("screenTransitionOutCompleteEvent", &BaseTransition::screenTransitionOutCompleteEvent)
        .Operation("EventFriendlyTransition", &BaseTransition::EventFriendlyTransition)
        .Operation("EventFriendlyTransitionIn", &BaseTransition::EventFriendlyTransitionIn)
        .Operation("EventFriendlyTransitionOut", &BaseTransition::EventFriendlyTransitionOut)
        .Operation("EventFriendlyTransitionInInstant", &BaseTransition::EventFriendlyTransitionInInstant)
        .Operation("EventFriendlyTransitionOutInstant", &BaseTransition::EventFriendlyTransitionOutInstant);
    // transitionSpeed is listed here and again on TransitionAnimationCurve, not on the shared
    // base, so a further transition type has to register its own speed if it has one.
    registry.Class<TransitionCanvasGroupFade>("TransitionCanvasGroupFade")
        .Base<BaseTransition>()
        .Field("transitionSpeed", &TransitionCanvasGroupFade::transitionSpeed)
        .Field("canvasGroup", &TransitionCanvasGroupFade::canvasGroup);
    registry.Class<TransitionAnimationCurve>("TransitionAnimationCurve")
        .Base<BaseTransition>()
        .Field("transitionSpeed", &TransitionAnimationCurve::transitionSpeed)
        .Field("valueMultiplier", &TransitionAnimationCurve::valueMultiplier)
        .Field("transitionCurve", &TransitionAnimationCurve::transitionCurve)
        .Field("valueUpdatedEvent", &TransitionAnimationCurve::valueUpdatedEvent);
    // Registered on Behaviour and not on BaseTransition, so it has none of the shared transition
    // events or operations, only its own two fades.
    registry.Class<CanvasGroupFader>("CanvasGroupFader")
        .Base<engine::Behaviour>()
        .Field("targetGroup", &CanvasGroupFader::targetGroup)
        .Operation("StartFadeIn", &CanvasGroupFader::StartFadeIn)
        .Operation("StartFadeOut", &CanvasGroupFader::StartFadeOut);
}
