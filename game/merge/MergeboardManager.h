#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/merge/MergeboardBehaviour.h"

namespace Merge {

// Wires every board feature under it to the bus once, before its first frame, and initializes them
// in hierarchy order (the slot registry before the item manager, which looks slots up).
class MergeboardManager : public engine::Behaviour {
public:
    const std::vector<engine::Ref<MergeboardBehaviour>>& MergeboardBehaviours() const {
        return mergeboardBehaviours;
    }

protected:
    void OnStart() override;

private:
    void Wire(MergeboardBehaviour& behaviour);
    // Hands the payload to every wired feature in order. A feature that throws is logged and the rest
    // still hear of it, so one broken feature cannot leave the board half updated.
    void Broadcast(const char* action, const std::function<void(MergeboardBehaviour&)>& handler);

    std::vector<engine::Ref<MergeboardBehaviour>> mergeboardBehaviours;
};

}  // namespace Merge
