/*
 * Checks which clipboard Clipboard::Current hands out: the system one by default, an installed one
 * after Set, and the system one again after a static reset or a null.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/StaticReset.h"
#include "engine/platform/Clipboard.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Clipboard;
using engine::MemoryClipboard;
using engine::SystemClipboard;

using ClipboardTest = testing_support::EngineTest;

bool IsSystem(engine::IClipboard& clipboard) {
    return dynamic_cast<SystemClipboard*>(&clipboard) != nullptr;
}

TEST_F(ClipboardTest, TheSystemClipboardServesUntilAnotherIsSetAndAStaticResetPutsItBack) {
    EXPECT_TRUE(IsSystem(Clipboard::Current()));

    auto memory = std::make_unique<MemoryClipboard>();
    // Set takes ownership, so this plain pointer is for use just while that clipboard stays
    // installed.
    auto* kept = memory.get();
    Clipboard::Set(std::move(memory));
    EXPECT_TRUE(Clipboard::Current().SetText("MERGE-1234"));
    EXPECT_EQ(kept->Text(), "MERGE-1234");

    engine::StaticResets::RunAll();
    EXPECT_TRUE(IsSystem(Clipboard::Current()));

    Clipboard::Set(std::make_unique<MemoryClipboard>());
    Clipboard::Set(nullptr);
    EXPECT_TRUE(IsSystem(Clipboard::Current()));
}

}  // namespace
