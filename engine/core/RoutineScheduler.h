#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class GameObject;

// Runs the engine's frame routines once a frame, after the every-frame calls.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const Component* owner);
    void StopOwnedByObject(const GameObject* object);
    void StopAll();
    void Tick();
    std::size_t RunningCount() const;

private:
    struct Entry {
        std::uint64_t id;
        Routine::Handle root;
        Ref<Component> owner;
        bool hasOwner;
        bool stopped = false;
    };
    // Resumes the routine's innermost waiting frame; returns false once the whole routine ended.
    bool Advance(Entry& entry, bool firstRun);
    static void DestroyChain(Routine::Handle root);
    void Compact();

    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
    bool ticking = false;
};

}  // namespace engine
