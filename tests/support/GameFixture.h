#pragma once

#include <memory>

#include "engine/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/services/Privacy.h"
#include "game/startup/GameModule.h"
#include "game/startup/LoadTimeInitializers.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// A fresh engine with every engine and game type registered in a registry of its own and the game's
// load-time initializers run, as at program start, for a player who has accepted the terms.
class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registry = std::make_unique<engine::TypeRegistry>();
        engine::TypeRegistry::Install(registry.get());
        RegisterEngineTypes(*registry);
        RegisterGameTypes(*registry);
        Zelk::RunLoadTimeInitializers();
        if (!StartsAsFreshPlayer()) AcceptTerms();
    }
    // The player has accepted the terms, as after a tap on "Accept": a first scene then asks nothing.
    // Every game test starts so, unless it is about the first start and overrides StartsAsFreshPlayer.
    static void AcceptTerms() { Zelk::Privacy::GDPRManager::UpdateConsentState(true); }
    virtual bool StartsAsFreshPlayer() const { return false; }

    void TearDown() override {
        EngineTest::TearDown();
        engine::TypeRegistry::Install(nullptr);
        registry.reset();
    }

    std::unique_ptr<engine::TypeRegistry> registry;
};

}  // namespace testing_support
