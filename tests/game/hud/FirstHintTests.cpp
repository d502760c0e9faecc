/*
 * Checks when the first hint leaves the screen and that a saved flag keeps it gone. MakeHint
 * builds a hint around that flag. The table test sends the hint harvest and collect events, then
 * builds a second one on the same flag to stand for the next start.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/hud/FirstHint.h"
#include "game/save/SaveValueTypes.h"
#include "tests/support/GameFixture.h"

namespace {

class FirstHintTest : public testing_support::GameTest {
protected:
    FirstHint* MakeHint(const std::shared_ptr<Zelk::Save::SaveValueBool>& seen) {
        // The object stays inactive until the graphic and the flag are set, so the hint is
        // switched on with both in place.
        auto* object = engine::GameObject::Create("Hint");
        object->SetActive(false);
        text = object->AddComponent<engine::Text>();
        auto* hint = object->AddComponent<FirstHint>();
        hint->hintGraphic = text;
        hint->seen = seen;
        object->SetActive(true);
        Frames(1);
        return hint;
    }
    engine::Text* text = nullptr;
};

TEST_F(FirstHintTest, TheHintGoesOnceThePlayerHasHarvestedAndCollectedAndStaysGone) {
    struct Case {
        const char* what;
        bool harvest;
        bool collect;
        bool gone;
    };
    const Case cases[] = {
        {"nothing done", false, false, false},
        {"only harvested", true, false, false},
        {"only collected", false, true, false},
        {"harvested and collected", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto seen = std::make_shared<Zelk::Save::SaveValueBool>();
        auto* hint = MakeHint(seen);
        EXPECT_TRUE(text->Enabled()) << "a new player sees the hint";
        if (c.harvest) hint->OnHarvested();
        if (c.collect) hint->OnCollected();
        Frames(1);
        EXPECT_EQ(text->Enabled(), !c.gone);
        EXPECT_EQ(seen->Value(), c.gone) << "kept as seen";

        // MakeHint points text at the new hint's graphic, so the check below reads the second
        // hint. After a harvest alone, seen is still false and the hint must show again.
        MakeHint(seen);
        EXPECT_EQ(text->Enabled(), !c.gone) << "the next start remembers";
    }
}

}  // namespace
