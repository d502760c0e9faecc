#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"

namespace testing_support {

// A fresh engine per test, with every static manager back at its start-up state.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::StaticResets::RunAll();
        engine = std::make_unique<engine::Engine>(Settings());
    }
    void TearDown() override {
        engine.reset();
        engine::StaticResets::RunAll();
    }
    virtual engine::EngineSettings Settings() { return {}; }

    // Runs frames of the given length (seconds).
    void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) engine->Step(seconds);
    }

    std::unique_ptr<engine::Engine> engine;
};

}  // namespace testing_support
