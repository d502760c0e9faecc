/*
 * Drives a button with fed mouse and touch input and checks which of its four states it shows,
 * once by tinting its image and once by swapping its sprite. The fixture builds a small scene, and
 * its helpers feed one input change and then run a frame, so that the event system has acted
 * before a test looks. TintOf and SpriteOf turn an expected state into the colour or sprite that
 * should be on the image. The pointers into the scene hold only until the next TearDown, which the
 * table test calls itself between cases.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::Button;
using engine::ButtonTransition;
using engine::Color;
using engine::InputFeed;

// The button covers x 60 to 140 and y 30 to 70, so this point is its middle, while kOff lies
// outside it on both axes.
constexpr glm::vec2 kOn{100.0f, 50.0f};  // pixels; the button is 80 x 40 round the screen's middle
constexpr glm::vec2 kOff{10.0f, 10.0f};  // pixels

enum class State { Normal, Highlighted, Pressed, Disabled };

// One button under a mouse and a finger, shown both ways it can show its state.
class ButtonStateTest : public ui_test::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        // The slide from kOn to kOff is about 98 pixels, well past this threshold of 10.
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>()->dragThreshold = 10.0f;
        auto& canvas = ui_test::AddCanvas("Canvas");
        ui_test::Layout box;
        box.sizeDelta = {80.0f, 40.0f};
        face = &ui_test::AddImage(canvas.GetGameObject(), "Play", box, Color::White);
        // This goes on the image before the button is added. The button is given no normal sprite
        // of its own, so this is the one it has to show again when a state ends.
        face->sprite = normal;
        button = face->GetGameObject().AddComponent<Button>();
        button->highlightedSprite = highlighted;
        button->pressedSprite = pressed;
        button->disabledSprite = disabled;
        Frame();
    }

    // Input is fed before this call. The feed steps first, so that the frame run after it already
    // sees what was fed.
    void Frame() {
        InputFeed::NextFrame();
        Frames(1);
    }
    void Mouse(const glm::vec2& at) {
        InputFeed::SetMouse(at);
        Frame();
    }
    void MouseButton(bool down) {
        if (down)
            InputFeed::PressMouseButton(0);
        else
            InputFeed::ReleaseMouseButton(0);
        Frame();
    }

    // The colours are read from the button rather than written out here, so the test holds
    // whatever its default colours are.
    Color TintOf(State state) const {
        switch (state) {
            case State::Highlighted:
                return button->highlightedColor;
            case State::Pressed:
                return button->pressedColor;
            case State::Disabled:
                return button->disabledColor;
            default:
                return button->normalColor;
        }
    }
    std::shared_ptr<engine::Sprite> SpriteOf(State state) const {
        switch (state) {
            case State::Highlighted:
                return highlighted;
            case State::Pressed:
                return pressed;
            case State::Disabled:
                return disabled;
            default:
                return normal;
        }
    }

    // The four sprites are left as made and differ only in identity. Comparing the shared pointers
    // compares addresses, which is enough to tell which one is shown.
    std::shared_ptr<engine::Sprite> normal = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> highlighted = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> pressed = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> disabled = std::make_shared<engine::Sprite>();
    engine::Image* face = nullptr;
    Button* button = nullptr;
};

TEST_F(ButtonStateTest, AMouseHighlightsAndPressesAButtonAndAFingerOnlyPressesIt) {
    struct Case {
        const char* label;
        // Takes the fixture as a reference, which is why its members are public: a test class
        // derived from it could not reach protected ones through a ButtonStateTest reference.
        std::function<void(ButtonStateTest&)> act;
        State shown;
    };
    const Case cases[] = {
        {"the mouse elsewhere", [](ButtonStateTest& t) { t.Mouse(kOff); }, State::Normal},
        {"the mouse over it", [](ButtonStateTest& t) { t.Mouse(kOn); }, State::Highlighted},
        {"held down on it",
         [](ButtonStateTest& t) {
             t.Mouse(kOn);
             t.MouseButton(true);
         },
         State::Pressed},
        {"held, then slid off",
         [](ButtonStateTest& t) {
             t.Mouse(kOn);
             t.MouseButton(true);
             t.Mouse(kOff);
         },
         State::Normal},
        {"held, slid off and back",
         [](ButtonStateTest& t) {
             // The press still belongs to the button while the mouse is away, so coming back shows
             // it pressed without a second press.
             t.Mouse(kOn);
             t.MouseButton(true);
             t.Mouse(kOff);
             t.Mouse(kOn);
         },
         State::Pressed},
        {"released over it",
         [](ButtonStateTest& t) {
             t.Mouse(kOn);
             t.MouseButton(true);
             t.MouseButton(false);
         },
         State::Highlighted},
        {"the mouse over it, refusing presses",
         [](ButtonStateTest& t) {
             // Refusing presses outranks hovering: the mouse is over the button, yet it shows
             // Disabled and not Highlighted.
             t.button->SetInteractable(false);
             t.Mouse(kOn);
         },
         State::Disabled},
        {"a finger down on it",
         [](ButtonStateTest& t) {
             InputFeed::BeginTouch(1, kOn);
             t.Frame();
         },
         State::Pressed},
        {"a finger lifted from it",
         [](ButtonStateTest& t) {
             InputFeed::BeginTouch(1, kOn);
             t.Frame();
             // A lifted finger leaves nothing hovering, so the button goes back to Normal, where a
             // released mouse leaves it Highlighted.
             InputFeed::EndTouch(1);
             t.Frame();
             t.Frame();
         },
         State::Normal},
    };
    for (ButtonTransition transition : {ButtonTransition::ColorTint, ButtonTransition::SpriteSwap}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) +
                         (transition == ButtonTransition::ColorTint ? ", tinted" : ", sprites"));
            // Each of the 18 runs (nine cases, two transitions) gets a new scene, since some cases
            // end with the mouse or finger still down. The transition has to be set after SetUp,
            // which makes a new button.
            TearDown();
            SetUp();
            button->transition = transition;
            c.act(*this);
            // Held and slid off counts as not pressed here, although the mouse button is still
            // down.
            EXPECT_EQ(button->IsPressed(), c.shown == State::Pressed);
            if (transition == ButtonTransition::ColorTint) {
                EXPECT_EQ(face->Tint(), TintOf(c.shown));
                // The button has sprites for the other states, but in tint mode it must leave them
                // unused.
                EXPECT_EQ(face->sprite, normal);
            } else {
                EXPECT_EQ(face->sprite, SpriteOf(c.shown));
                EXPECT_EQ(face->Tint(), Color::White) << "a sprite swap leaves the colour alone";
            }
        }
    }
}

TEST_F(ButtonStateTest, ASwitchedOffButtonPutsBackTheDesignersSprite) {
    button->transition = ButtonTransition::SpriteSwap;
    Mouse(kOn);
    ASSERT_EQ(face->sprite, highlighted);
    button->SetEnabled(false);
    EXPECT_EQ(face->sprite, normal);
    // Cleared while the button is off, so that the press below finds no sprite for its state and
    // must fall back to the normal one.
    button->pressedSprite = nullptr;
    button->SetEnabled(true);
    // The mouse was left at kOn, so pressing is enough and no new move is needed.
    MouseButton(true);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(face->sprite, normal) << "a state without a sprite of its own shows the normal one";
}

}  // namespace
