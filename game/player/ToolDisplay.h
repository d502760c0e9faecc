#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Hook.h"
#include "game/data/GameEnums.h"
#include "game/pool/IPoolObject.h"
#include "game/pool/ObjectPool.h"

namespace engine {
class Image;
}

namespace Tool {

// The required-tool bubble above a target the player cannot strike yet; pooled, upright.
class ToolDisplay : public engine::Behaviour, public Zelk::General::IPoolObject {
public:
    engine::Ref<engine::Image> toolImage;
    engine::Hook<> displayEvent;
    engine::Hook<> hideEvent;

    engine::CallbackList<Zelk::General::IPoolObject*>& LifespanEndAction() override {
        return lifespanEndAction;
    }
    void OnReturnToPool() override {}

    void Display(ToolType type);
    void DisplayByNumber(int toolTypeAsInt) { Display(static_cast<ToolType>(toolTypeAsInt)); }
    // Tells the hide hook only; the hide animation ends with OnHideComplete.
    void Hide() { hideEvent.Invoke(); }
    void OnHideComplete() { lifespanEndAction.Invoke(this); }
    ToolType Shown() const { return shown; }

protected:
    void OnLateUpdate() override;

private:
    engine::CallbackList<Zelk::General::IPoolObject*> lifespanEndAction;
    ToolType shown = ToolType::Undefined;
};

class ToolRequirementDisplayPool : public Zelk::General::ObjectPoolGeneric<ToolDisplay> {
public:
    std::shared_ptr<engine::Template> templ;
    std::shared_ptr<engine::Template> ObjectOriginal() const override { return templ; }
};

}  // namespace Tool
