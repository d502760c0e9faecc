#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"

namespace Zelk::General {

// Typed access to one shader property on a renderer's materials, for designer hooks and effects.
class MaterialPropertyAccess : public engine::Behaviour {
public:
    engine::Ref<engine::Drawable> rendererComponent;
    std::string shaderPropertyName;
    int cachedShaderPropertyId = -1;
    std::vector<std::shared_ptr<engine::Material>> cachedMaterials;

    int ShaderPropertyId();
    void SetMaterial(std::shared_ptr<engine::Material> material);
    void SetMaterials(std::vector<std::shared_ptr<engine::Material>> materials);
    // Leaves the cached materials as they are.
    void SetRenderer(engine::Drawable* renderer);
    void SetShader(engine::ShaderKind shader);

protected:
    // The cached materials, else the renderer's own instances (cached then); an empty list without a
    // renderer, so the next read tries again.
    const std::vector<std::shared_ptr<engine::Material>>& Materials();
};

template <class T>
class MaterialPropertyAccessOf : public MaterialPropertyAccess {
public:
    // Written by SetDefaultValue; a read from an empty list does not fall back on it.
    T DefaultValue{};

    void SetShaderValue(T value) {
        // The id is looked up once, before the loop. An empty list makes the write do nothing, and
        // the entries are dereferenced unchecked, so the list must hold no null pointer.
        int id = ShaderPropertyId();
        for (auto& material : Materials()) SetShaderValue(*material, id, value);
    }
    void SetDefaultValue() { SetShaderValue(DefaultValue); }
    T GetShaderValue() {
        const auto& materials = Materials();
        // Without a material the answer is a value-initialised T, 0 for a float, which a caller
        // can't tell from a property that really holds that value.
        if (materials.empty()) return T{};
        return GetShaderValue(*materials.front(), ShaderPropertyId());
    }

protected:
    virtual void SetShaderValue(engine::Material& material, int propertyId, T value) = 0;
    virtual T GetShaderValue(const engine::Material& material, int propertyId) = 0;
};

class MaterialPropertyAccessColor : public MaterialPropertyAccessOf<engine::Color> {
public:
    using MaterialPropertyAccessOf::GetShaderValue;
    using MaterialPropertyAccessOf::SetShaderValue;

protected:
    void SetShaderValue(engine::Material& material, int id, engine::Color value) override {
        material.SetColor(id, value);
    }
    engine::Color GetShaderValue(const engine::Material& material, int id) override {
        return material.GetColor(id);
    }
};

class MaterialPropertyAccessFloat : public MaterialPropertyAccessOf<float> {
public:
    using MaterialPropertyAccessOf::GetShaderValue;
    using MaterialPropertyAccessOf::SetShaderValue;

protected:
    void SetShaderValue(engine::Material& material, int id, float value) override {
        material.SetFloat(id, value);
    }
    float GetShaderValue(const engine::Material& material, int id) override { return material.GetFloat(id); }
};

class MaterialPropertyAccessVector4 : public MaterialPropertyAccessOf<glm::vec4> {
public:
    using MaterialPropertyAccessOf::GetShaderValue;
    using MaterialPropertyAccessOf::SetShaderValue;

protected:
    void SetShaderValue(engine::Material& material, int id, glm::vec4 value) override {
        material.SetVector(id, value);
    }
    glm::vec4 GetShaderValue(const engine::Material& material, int id) override {
        return material.GetVector(id);
    }
};

}  // namespace Zelk::General
