#pragma once

namespace engine {

class Animator;
class Animation;

// Steps every enabled Animator and legacy Animation once a frame, after the every-frame calls and
// frame routines and before the after-every-frame calls, in the order they were enabled.
class AnimationSystem {
public:
    static void Add(Animator& animator);
    static void Remove(Animator& animator);
    static void Add(Animation& animation);
    static void Remove(Animation& animation);
    // The frame's pass; the engine calls it through its animation step.
    static void StepAll();
};

}  // namespace engine
