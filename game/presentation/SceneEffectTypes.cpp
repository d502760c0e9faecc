/*
 * Describes the bounce, scale, shake, count-up and currency effects to the engine's type registry,
 * pairing strings with types and member pointers. RegisterSceneEffectTypes is the entry point; it
 * calls the helper in the unnamed namespace for the motion effects, then registers the text and
 * currency types itself. Nothing is created or played here.
 */
#include "game/presentation/SceneEffectTypes.h"

#include "engine/core/GameObject.h"
#include "engine/data/Template.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/BounceEffect.h"
#include "game/presentation/CurrencyBlast.h"
#include "game/presentation/ScaleAnimation.h"
#include "game/presentation/ShakeTransform.h"
#include "game/presentation/UiTextCountUp.h"

namespace {

// Registers running state along with settings for these effects, so a value written by name can
// change an effect midway and not just set it up.
void RegisterMotionEffects(engine::TypeRegistry& registry) {
    // The cast on UpdateRootPosition names the form that takes no arguments and returns nothing.
    // The address of an overloaded method has no single type, so a template could not work it out
    // without the cast.
    registry.Class<BounceEffect>("BounceEffect")
        .Base<engine::Behaviour>()
        .Field("onUI", &BounceEffect::onUI)
        .Field("displacement", &BounceEffect::displacement)
        .Field("animation", &BounceEffect::animation)
        .Field("startPosition", &BounceEffect::startPosition)
        .Field("shouldOffset", &BounceEffect::shouldOffset)
        .Field("rectTransform", &BounceEffect::rectTransform)
        .Field("offset", &BounceEffect::offset)
        .Operation("UpdateRootPosition",
                   static_cast<void (BounceEffect::*)()>(&BounceEffect::UpdateRootPosition));
    // Some of these fields depend on each other. If initialised is written as true before
    // OnCreate, Initialise returns at once, and spawnAnimationLength and spawnSize keep whatever
    // was written instead of being worked out from the curve and the object. spawnTime and
    // idleTime are moments on the unscaled clock, so they mean something only within the current
    // run.
    registry.Class<ScaleAnimation>("ScaleAnimation")
        .Base<engine::Behaviour>()
        .Field("spawnAnim", &ScaleAnimation::spawnAnim)
        .Field("idleAnim", &ScaleAnimation::idleAnim)
        .Field("skipSpawnAnimation", &ScaleAnimation::skipSpawnAnimation)
        .Field("activateOnWake", &ScaleAnimation::activateOnWake)
        .Field("spawnAnimationLength", &ScaleAnimation::spawnAnimationLength)
        .Field("spawnTime", &ScaleAnimation::spawnTime)
        .Field("idleTime", &ScaleAnimation::idleTime)
        .Field("spawning", &ScaleAnimation::spawning)
        .Field("despawning", &ScaleAnimation::despawning)
        .Field("allowRestartSpawn", &ScaleAnimation::allowRestartSpawn)
        .Field("deactivateImmediately", &ScaleAnimation::deactivateImmediately)
        .Field("useSpawnSize", &ScaleAnimation::useSpawnSize)
        .Field("spawnSize", &ScaleAnimation::spawnSize)
        .Field("initialised", &ScaleAnimation::initialised)
        .Operation("Activate", &ScaleAnimation::Activate)
        .Operation("Deactivate", &ScaleAnimation::Deactivate);
    // The two fields belong together: with originalSizeSet true, SetScaleFraction multiplies the
    // given originalSize and never reads the object's own scale.
    registry.Class<ScaleFractionListener>("ScaleFractionListener")
        .Base<engine::Behaviour>()
        .Field("originalSize", &ScaleFractionListener::originalSize)
        .Field("originalSizeSet", &ScaleFractionListener::originalSizeSet)
        .Operation("SetScaleFraction", &ScaleFractionListener::SetScaleFraction);
    using Zelk::General::ShakeTransform;
    // The short name comes from the using declaration above; the registered string has no
    // namespace either.
    registry.Class<ShakeTransform>("ShakeTransform")
        .Base<engine::Behaviour>()
        .Field("speed", &ShakeTransform::speed)
        .Field("randomiseOffsetsOnAwake", &ShakeTransform::randomiseOffsetsOnAwake)
        .Field("coordinateTimeOffsets", &ShakeTransform::coordinateTimeOffsets)
        .Field("coordinateShakeStrengths", &ShakeTransform::coordinateShakeStrengths)
        .Field("shakeIndefinitely", &ShakeTransform::shakeIndefinitely)
        .Field("shakeTime", &ShakeTransform::shakeTime)
        .Field("shakeTimer", &ShakeTransform::shakeTimer)
        .Field("startShakePosition", &ShakeTransform::startShakePosition)
        .Field("hasShookAtLeastOnce", &ShakeTransform::hasShookAtLeastOnce)
        .Operation("EnableShake", &ShakeTransform::EnableShake)
        .Operation("Shake", &ShakeTransform::Shake);
}

}  // namespace

// The function other code calls; a new effect type can go in here or in the helper, as both fill
// the same registry.
void RegisterSceneEffectTypes(engine::TypeRegistry& registry) {
    RegisterMotionEffects(registry);
    registry.Class<UiTextCountUp>("UiTextCountUp")
        .Base<engine::Behaviour>()
        .Field("countSpeed", &UiTextCountUp::countSpeed)
        .Field("textComponent", &UiTextCountUp::textComponent)
        .Field("currentValue", &UiTextCountUp::currentValue)
        .Field("targetValue", &UiTextCountUp::targetValue)
        .Field("maxDeltaForInstant", &UiTextCountUp::maxDeltaForInstant)
        .Operation("CountTo", &UiTextCountUp::CountTo)
        .Operation("Reset", &UiTextCountUp::Reset);
    // Nested in CurrencyBlast but registered under its bare name, so the string has to be unique
    // among all registered types. The strings follow the enumerators, not their numeric values.
    registry.Enum<CurrencyBlast::EffectSpace>(
        "EffectSpace",
        {{"World", CurrencyBlast::EffectSpace::World}, {"Screen", CurrencyBlast::EffectSpace::Screen}});
    // Names no base because it is a plain group of settings and not a behaviour that sits on an
    // object.
    registry.Class<CurrencyBlast::Blast>("Blast")
        .Field("target", &CurrencyBlast::Blast::target)
        .Field("space", &CurrencyBlast::Blast::space)
        .Field("bursterTemplate", &CurrencyBlast::Blast::bursterTemplate)
        .Field("tumbleRateBounds", &CurrencyBlast::Blast::tumbleRateBounds);
    // OnReceiveCurrency reads like a method but is registered as a field; QuickBurst is the one
    // operation that can be called by name.
    registry.Class<CurrencyBlast>("CurrencyBlast")
        .Base<engine::Behaviour>()
        .Field("OnReceiveCurrency", &CurrencyBlast::OnReceiveCurrency)
        .Field("mainTemplate", &CurrencyBlast::mainTemplate)
        .Field("minDist", &CurrencyBlast::minDist)
        .Field("maxDist", &CurrencyBlast::maxDist)
        .Field("speed", &CurrencyBlast::speed)
        .Field("bursterParent", &CurrencyBlast::bursterParent)
        .Field("defaultOrigin", &CurrencyBlast::defaultOrigin)
        .Operation("QuickBurst", &CurrencyBlast::QuickBurst);
}
