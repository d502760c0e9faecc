#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

// Identifies one subscription; 0 never names one.
using CallbackToken = std::uint64_t;

namespace detail {
std::uint64_t NextCallbackToken();

// A member function pointer's bytes, so (object, member) pairs can be compared for removal.
using MemberKey = std::array<unsigned char, 2 * sizeof(void*)>;
template <class M>
MemberKey MakeMemberKey(M member) {
    static_assert(sizeof(M) <= sizeof(MemberKey));
    MemberKey key{};
    std::memcpy(key.data(), &member, sizeof(M));
    return key;
}

template <class C>
std::weak_ptr<Liveness> OwnerLiveness(const C* owner) {
    if constexpr (std::is_base_of_v<Object, C>) {
        return owner ? owner->GetLiveness() : nullptr;
    } else if constexpr (std::is_polymorphic_v<C>) {
        auto* object = dynamic_cast<const Object*>(owner);
        return object ? object->GetLiveness() : nullptr;
    } else {
        return {};
    }
}
}  // namespace detail

// A multicast list of code callbacks.
// - Adding returns a token; removal takes the token or the (object, member function) pair.
// - Invoke walks a snapshot: a callback added during the call waits for the next call, one removed
//   during the call is not called any more.
// - A callback whose owning scene object or component is destroyed is skipped and dropped.
// - A callback that throws is logged and the others still run.
template <class... Args>
class CallbackList {
public:
    using Function = std::function<void(Args...)>;

    CallbackToken Add(Function function) { return Insert(std::move(function), nullptr, {}, {}, false); }

    // A callback that lives as long as its owner: it is dropped once the owner is destroyed.
    template <class C>
    CallbackToken Add(const C* owner, Function function) {
        return Insert(std::move(function), owner, {}, detail::OwnerLiveness(owner), OwnedByObject<C>());
    }

    template <class C>
    CallbackToken Add(C* owner, void (C::*member)(Args...)) {
        return Insert([owner, member](Args... args) { (owner->*member)(args...); }, owner,
                      detail::MakeMemberKey(member), detail::OwnerLiveness(owner), OwnedByObject<C>());
    }

    bool Remove(CallbackToken token) {
        return RemoveWhere([token](const Entry& entry) { return entry.token == token; });
    }

    template <class C>
    bool Remove(C* owner, void (C::*member)(Args...)) {
        auto key = detail::MakeMemberKey(member);
        return RemoveWhere([owner, &key](const Entry& entry) {
            return entry.owner == static_cast<const void*>(owner) && entry.member == key;
        });
    }

    // Removes every callback the owner added.
    bool RemoveAll(const void* owner) {
        bool any = false;
        while (RemoveWhere([owner](const Entry& entry) { return entry.owner == owner; })) any = true;
        return any;
    }

    void Clear() {
        for (auto& entry : entries) entry->removed = true;
        entries.clear();
    }

    // Live subscriptions; callbacks of destroyed owners no longer count.
    std::size_t Count() const {
        std::size_t count = 0;
        for (const auto& entry : entries) count += entry->Live() ? 1 : 0;
        return count;
    }
    bool Empty() const { return Count() == 0; }
    bool Contains(CallbackToken token) const {
        for (const auto& entry : entries)
            if (entry->token == token && entry->Live()) return true;
        return false;
    }

    void Invoke(Args... args) {
        if (entries.empty()) return;
        auto snapshot = entries;
        bool sawDead = false;
        for (const auto& entry : snapshot) {
            if (entry->removed) continue;
            if (!entry->Live()) {
                sawDead = true;
                continue;
            }
            try {
                entry->function(args...);
            } catch (const std::exception& error) {
                Log::Error("Exception in callback: {}", error.what());
            } catch (...) {
                Log::Error("Unknown exception in callback");
            }
        }
        if (sawDead) DropDead();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        CallbackToken token = 0;
        Function function;
        const void* owner = nullptr;
        detail::MemberKey member{};
        std::weak_ptr<detail::Liveness> ownerLiveness;
        bool ownerIsObject = false;
        bool removed = false;

        bool Live() const {
            if (removed) return false;
            if (!ownerIsObject) return true;
            auto life = ownerLiveness.lock();
            return life && life->target;
        }
    };

    template <class C>
    static constexpr bool OwnedByObject() {
        return std::is_base_of_v<Object, C> || std::is_polymorphic_v<C>;
    }

    CallbackToken Insert(Function function, const void* owner, detail::MemberKey member,
                         std::weak_ptr<detail::Liveness> life, bool ownerIsObject) {
        auto entry = std::make_shared<Entry>();
        entry->token = detail::NextCallbackToken();
        entry->function = std::move(function);
        entry->owner = owner;
        entry->member = member;
        entry->ownerLiveness = std::move(life);
        // A polymorphic owner that is not an engine object has no liveness to watch.
        entry->ownerIsObject = ownerIsObject && !entry->ownerLiveness.expired();
        entries.push_back(entry);
        return entry->token;
    }

    // Removes the latest matching subscription, as removing a delegate from a multicast list does.
    template <class Predicate>
    bool RemoveWhere(Predicate predicate) {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (predicate(**it)) {
                (*it)->removed = true;
                entries.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    void DropDead() {
        std::erase_if(entries, [](const auto& entry) {
            if (entry->Live()) return false;
            entry->removed = true;
            return true;
        });
    }

    std::vector<std::shared_ptr<Entry>> entries;
};

}  // namespace engine
