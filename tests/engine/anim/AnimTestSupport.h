#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

namespace anim_test {

// What clip events told it, in order: "Footstep", "Hit 2.5".
class EventRecorder : public engine::Behaviour {
public:
    std::vector<std::string> heard;
    void Footstep() { heard.push_back("Footstep"); }
    void Hit(float amount) { heard.push_back(fmt::format("Hit {}", amount)); }
};

inline std::filesystem::path FixturesPath() {
    return std::filesystem::path(MERGEISLE_TESTS_DIR) / "engine" / "anim" / "fixtures";
}

// A fresh engine whose resources folder is the animation fixtures, with the engine's types and the
// recorder registered.
class AnimTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterEngineTypes(registry);
        registry.Class<EventRecorder>("EventRecorder")
            .Base<engine::Behaviour>()
            .Operation("Footstep", &EventRecorder::Footstep)
            .Operation("Hit", &EventRecorder::Hit);
        engine::TypeRegistry::Install(&registry);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::TypeRegistry::Install(nullptr);
    }
    engine::EngineSettings Settings() override {
        engine::EngineSettings settings;
        settings.resourcesPath = FixturesPath();
        return settings;
    }

    // A character: the animated root, "Body" under it and "Arm" under that.
    engine::GameObject* MakeCharacter(const std::string& name = "Character") {
        auto* root = engine::GameObject::Create(name);
        auto* body = engine::GameObject::Create("Body", &root->GetTransform());
        arm = engine::GameObject::Create("Arm", &body->GetTransform());
        return root;
    }

    engine::TypeRegistry registry;
    engine::GameObject* arm = nullptr;
};

}  // namespace anim_test
