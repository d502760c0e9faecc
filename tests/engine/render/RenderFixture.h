#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/FrameLoop.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// An engine drawing offscreen through the headless backend's GL context. There is no skipping: a
// machine that cannot make the context fails these tests.
class RenderTest : public EngineTest {
protected:
    static constexpr int Width = 90;    // pixels; small keeps the software rasteriser quick
    static constexpr int Height = 160;  // pixels; portrait 9:16 like the game

    void SetUp() override {
        EngineTest::SetUp();
        engine::HeadlessBackendOptions options;
        options.render = true;
        options.width = Width;
        options.height = Height;
        backend = std::make_unique<engine::HeadlessBackend>(options);
        ASSERT_TRUE(backend->Init())
            << "no offscreen OpenGL 3.3 context (Mesa llvmpipe through SDL's offscreen "
               "video driver is expected); see the logged SDL error";
        renderer = std::make_unique<engine::Renderer>();
    }

    void TearDown() override {
        renderer.reset();
        EngineTest::TearDown();
        backend.reset();
    }

    // An empty scene in a new engine, for tests that build several scenes in turn.
    void FreshScene() {
        engine.reset();
        engine::StaticResets::RunAll();
        // The resets put the screen back to its default size; the backend's frame is this size.
        engine::Screen::SetSize(Width, Height);
        engine = std::make_unique<engine::Engine>(Settings());
    }

    // Runs one frame and reads back what it drew.
    std::shared_ptr<engine::Texture> Frame() {
        engine::RunFrame(*backend, *engine, renderer.get());
        return renderer->ReadFrame();
    }

    static engine::Camera* AddCamera(const glm::vec3& position, const glm::vec3& target,
                                     const engine::Color& clear = engine::Color::Blue) {
        auto* object = engine::GameObject::Create("Camera");
        object->SetTag("MainCamera");
        object->GetTransform().SetPosition(position);
        object->GetTransform().LookAt(target);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->clearColor = clear;
        return camera;
    }

    static engine::MeshRenderer* AddShape(engine::PrimitiveType type, const glm::vec3& position,
                                          std::shared_ptr<engine::Material> material) {
        auto* object = engine::GameObject::Create(std::string(engine::PrimitiveName(type)));
        object->GetTransform().SetPosition(position);
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::MeshFactory::Primitive(type);
        renderer->material = std::move(material);
        return renderer;
    }

    std::unique_ptr<engine::HeadlessBackend> backend;
    std::unique_ptr<engine::Renderer> renderer;
};

}  // namespace testing_support
