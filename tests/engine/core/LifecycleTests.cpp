#include <gtest/gtest.h>

#include "core/Engine.h"

TEST(Placeholder, EngineSteps) {
    engine::Engine engine;
    engine.Step(0.016);
}
