#pragma once

#include <string>
#include <vector>

#include "startup/LoadTimeInitializers.h"
#include "support/EngineFixture.h"

namespace testing_support {

// A fresh engine with the game's load-time initializers run, as at program start.
class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Zelk::RunLoadTimeInitializers();
    }
};

}  // namespace testing_support
