#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tool {

class ToolDisplay;
class ToolRequirementDisplayPool;

// Hands out required-tool bubbles from the scene's pool; the last manager created wins.
class ToolRequirementDisplayManager : public engine::Behaviour {
public:
    engine::Ref<ToolRequirementDisplayPool> toolRequirementDisplayPool;

    // The pool's first free bubble, activated; none when all are in use or there is no pool.
    static ToolDisplay* GetToolRequirementDisplay();
    static void Reset();

protected:
    void OnCreate() override;

private:
    static inline engine::Ref<ToolRequirementDisplayPool> sharedPool;
};

}  // namespace Tool
