#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Camera.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/MergeSlotManager.h"
#include "tests/support/GameFixture.h"

namespace testing_support {

// The shipped game on one of its scenes in resources/: booted with the scene files and build list,
// as the program is, the scene loaded by StartScene and played through the boot's frames. Base is
// the fixture it builds on (GameTest, or one that adds to it, such as the save tests' own).
template <class Base = GameTest>
class ShippedSceneTest : public Base {
protected:
    GameBootOptions BootOptions() override {
        GameBootOptions options = Base::BootOptions();
        options.scenes = SceneSource::Files;
        return options;
    }

    // Loads the scene by name and runs this many frames of it, the first of which runs its
    // before-the-first-frame calls.
    void StartScene(const std::string& name, int frames = 1) {
        EXPECT_TRUE(this->boot->LoadScene(name)) << "the shipped scene " << name << " did not load";
        this->Step(frames);
    }

    // A click of the left mouse button at the point (screen pixels from the bottom left): pressed in
    // one frame, let go in the next.
    void Tap(const glm::vec2& at) {
        engine::InputFeed::SetMouse(at);
        engine::InputFeed::PressMouseButton(0);
        this->Step();
        engine::InputFeed::ReleaseMouseButton(0);
        this->Step();
    }

    // Where the main camera shows a world point, in screen pixels from the bottom left.
    static glm::vec2 OnScreen(const glm::vec3& world) {
        glm::vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    // Where the board's slot of this id shows, for taps and drags on it.
    static glm::vec2 SlotOnScreen(int slotId) {
        return OnScreen(Merge::MergeSlotManager::GetMergeSlot(slotId)->ItemHolderTransform().Position());
    }

    // Every component of this type in the active scene, inactive ones too, in scene order.
    template <class T>
    static std::vector<T*> AllOf() {
        std::vector<T*> found;
        for (auto* root : engine::SceneManager::ActiveScene().RootObjects())
            for (T* each : root->GetComponentsInChildren<T>(true)) found.push_back(each);
        return found;
    }
};

}  // namespace testing_support
