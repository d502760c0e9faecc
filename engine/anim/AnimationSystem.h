#pragma once

#include <vector>

namespace engine {

class Animator;
class Animation;

// The animation of one engine: steps every enabled Animator and legacy Animation once a frame, in the
// animators' stage (after the every-frame calls and frame routines, before the after-every-frame
// calls), in the order they were enabled.
class AnimationSystem {
public:
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(Animation& animation);
    void Remove(Animation& animation);
    // The frame's pass.
    void Step();

private:
    template <class T>
    void AddTo(std::vector<T*>& list, T& item);
    template <class T>
    void RemoveFrom(std::vector<T*>& list, T& item);

    std::vector<Animator*> animators;
    std::vector<Animation*> animations;
    bool stepping = false;
    bool holes = false;  // entries removed during a pass, nulled until it ends
};

}  // namespace engine
