/*
 * Drives frame routines from their first run to their end. An await notes in the routine's promise
 * what it waits for and the frame it stopped in; Tick then hands the entries to Advance, which
 * finds the innermost waiting routine, tests its wait and resumes it. The Stop methods and Start
 * share the ticking flag with Tick: while it is set, entries are merely marked as stopped, and
 * Compact destroys their coroutine frames later, when no routine is running.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::int64_t CurrentFrame() {
    return Engine::Current().GetTime().frameCount;
}

// Rethrows the stored exception to recover its type. hasOwner is needed because owner reads as
// empty both for a destroyed owner and for a routine that never had one.
void LogRoutineException(std::exception_ptr error, const Ref<Component>& owner, bool hasOwner) {
    std::string where = hasOwner ? (owner ? owner->DisplayName() : std::string("(destroyed)")) : "(engine)";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("Exception in frame routine of {}: {}", where, e.what());
    } catch (...) {
        Log::Error("Unknown exception in frame routine of {}", where);
    }
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    waitKind = WaitKind::Frame;
    suspendedAtFrame = CurrentFrame();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds wait) {
    waitKind = WaitKind::ScaledTime;
    suspendedAtFrame = CurrentFrame();
    // An absolute deadline: at time 12.5 a wait of 2 seconds ends on the first tick with time >=
    // 14.5. A wait of 0 still lasts until the next frame, because Advance checks the frame first.
    waitUntilTime = Engine::Current().GetTime().time + wait.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime wait) {
    waitKind = WaitKind::RealTime;
    suspendedAtFrame = CurrentFrame();
    waitUntilTime = Engine::Current().GetTime().unscaledTime + wait.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil wait) {
    waitKind = WaitKind::Until;
    suspendedAtFrame = CurrentFrame();
    // Moved into the promise, so the condition lives as long as the suspended routine. Its first
    // test comes in a later frame, even if it holds now.
    condition = std::move(wait.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile wait) {
    waitKind = WaitKind::While;
    suspendedAtFrame = CurrentFrame();
    condition = std::move(wait.condition);
    return {};
}

// Runs the child up to its first wait inside the parent's own await. Returning false leaves the
// parent unsuspended, so an empty child, or one that finishes at once, costs it no frame.
bool Routine::promise_type::ChildAwaiter::await_suspend(Handle parent) {
    if (!child) return false;
    child.resume();
    if (child.done()) return false;  // ran to its end at once: the parent goes on
    parent.promise().waitKind = WaitKind::Child;
    parent.promise().child = child;
    return true;
}

void Routine::promise_type::ChildAwaiter::await_resume() {
    // The finished child is ours to free, whether it ended at once or after waiting.
    if (child && child.done()) {
        // The exception is stored in the child's frame, so it is copied out before destroy. The
        // rethrow raises it inside the awaiting routine, which may catch it.
        auto error = child.promise().exception;
        child.destroy();
        child = {};
        if (error) std::rethrow_exception(error);
    }
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    Entry entry{nextId++, handle, Ref<Component>(owner), owner != nullptr};
    // The first run may start or stop other routines; nothing is freed under a running routine.
    bool wasTicking = std::exchange(ticking, true);
    bool running = Advance(entry, true);
    ticking = wasTicking;
    if (!running) return {};
    entries.push_back(entry);
    return RoutineHandle{entry.id};
}

bool RoutineScheduler::Advance(Entry& entry, bool firstRun) {
    if (firstRun) {
        entry.root.resume();
    } else {
        Routine::Handle leaf = entry.root;
        while (leaf.promise().waitKind == Routine::WaitKind::Child && leaf.promise().child)
            leaf = leaf.promise().child;
        auto& promise = leaf.promise();
        const TimeState& time = Engine::Current().GetTime();
        // A routine that stopped in frame 10 goes on in frame 11 at the earliest, so one started
        // and ticked in the same frame doesn't advance twice.
        if (time.frameCount <= promise.suspendedAtFrame) return true;
        bool ready = true;
        switch (promise.waitKind) {
            case Routine::WaitKind::Frame:
                break;
            case Routine::WaitKind::ScaledTime:
                ready = time.time >= promise.waitUntilTime;
                break;
            case Routine::WaitKind::RealTime:
                ready = time.unscaledTime >= promise.waitUntilTime;
                break;
            case Routine::WaitKind::Until:
                ready = promise.condition && promise.condition();
                break;
            case Routine::WaitKind::While:
                ready = !promise.condition || !promise.condition();
                break;
            case Routine::WaitKind::Child:
                break;
        }
        if (!ready) return true;
        leaf.resume();
        // A finished inner routine hands control back to the one awaiting it, in the same frame; the
        // awaiting routine frees it and takes over its failure, if any.
        while (leaf.done() && leaf != entry.root) {
            // Promises link downwards only, so the parent is found by walking from the root. With
            // root, A and B nested, B's end resumes A, and if that ends A too, the next pass
            // resumes root.
            Routine::Handle parent = entry.root;
            while (parent.promise().child != leaf) parent = parent.promise().child;
            // Cleared before the resume, because the parent's await_resume destroys the child and
            // DestroyChain would otherwise follow a dangling link.
            parent.promise().child = {};
            parent.resume();
            leaf = parent;
        }
    }
    if (entry.root.done() || entry.root.promise().exception) {
        if (auto error = entry.root.promise().exception)
            LogRoutineException(error, entry.owner, entry.hasOwner);
        DestroyChain(entry.root);
        // An empty root tells Compact that the frames are already freed.
        entry.root = {};
        return false;
    }
    return true;
}

// Collects the chain first, as a link can't be read from a freed frame. The innermost goes first,
// so its locals may still refer to those of the routines awaiting it.
void RoutineScheduler::DestroyChain(Routine::Handle root) {
    std::vector<Routine::Handle> chain;
    for (Routine::Handle at = root; at; at = at.promise().child) chain.push_back(at);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& entry : entries)
        if (entry.id == handle.id) entry.stopped = true;
    if (!ticking) Compact();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    for (auto& entry : entries)
        if (entry.hasOwner && entry.owner.Get() == owner) entry.stopped = true;
    if (!ticking) Compact();
}

void RoutineScheduler::StopOwnedByObject(const GameObject* object) {
    for (auto& entry : entries) {
        if (!entry.hasOwner) continue;
        Component* owner = entry.owner.Get();
        if (owner && &owner->GetGameObject() == object) entry.stopped = true;
    }
    if (!ticking) Compact();
}

void RoutineScheduler::StopAll() {
    for (auto& entry : entries) entry.stopped = true;
    if (!ticking) Compact();
}

void RoutineScheduler::Tick() {
    ticking = true;
    // Routines started during the tick are appended and wait at least until the next frame.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].stopped) continue;
        if (entries[i].hasOwner) {
            Component* owner = entries[i].owner.Get();
            if (!owner || !owner->GetGameObject().ActiveInHierarchy()) {
                // An inactive owner ends the routine for good; it does not resume when the object
                // becomes active again.
                entries[i].stopped = true;
                continue;
            }
        }
        // Works on a copy, because the routine may start others and the growing vector may move
        // its entries. Just root is written back, so a stop mark set on entries[i] meanwhile is
        // kept.
        Entry entry = entries[i];
        bool running = Advance(entry, false);
        entries[i].root = entry.root;
        if (!running) entries[i].stopped = true;
    }
    ticking = false;
    Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(entries, [](Entry& entry) {
        if (!entry.stopped) return false;
        if (entry.root) DestroyChain(entry.root);
        return true;
    });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& entry) { return !entry.stopped; }));
}

}  // namespace engine
