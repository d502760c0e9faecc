/*
 * Describes the two animation components and their enums to the type registry, then teaches the
 * resource system to load clips and controllers. Fields and operations are bound to names as
 * member pointers, so renaming a string here breaks data that uses it, while renaming the C++
 * member does not.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/data/Resources.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& registry) {
    registry.Enum("WrapMode", WrapModeNames);
    registry.Enum<AnimatorUpdateMode>(
        "AnimatorUpdateMode",
        {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});

    // The trigger and play operations bind the variants that take names, under the shorter public
    // name.
    registry.Class<Animator>("Animator")
        .Base<Behaviour>()
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Operation("SetTrigger", &Animator::SetTriggerByName)
        .Operation("ResetTrigger", &Animator::ResetTriggerByName)
        .Operation("Play", &Animator::PlayState)
        .Operation("Rebind", &Animator::Rebind);
    // Play and PlayClip are two operations over two methods, and the cast on Stop picks its
    // overload without arguments, since the bare name would be ambiguous.
    registry.Class<Animation>("Animation")
        .Base<Behaviour>()
        .Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Operation("Play", &Animation::PlayDefault)
        .Operation("PlayClip", &Animation::PlayByName)
        .Operation("Stop", static_cast<void (Animation::*)()>(&Animation::Stop))
        .Operation("Sample", &Animation::Sample)
        .Operation("Rewind", &Animation::Rewind);

    // Both loaders ignore their second argument and work from the file path alone.
    Resources::RegisterLoader<AnimationClip>(
        {".anim.json"},
        [](const std::filesystem::path& file, const std::string&) { return LoadAnimationClip(file); });
    Resources::RegisterLoader<AnimatorController>(
        {".controller.json"},
        [](const std::filesystem::path& file, const std::string&) { return LoadAnimatorController(file); });
}

}  // namespace engine
