/*
 * Checks what UI elements draw and how they react by reading the draw list that a canvas builds,
 * without rendering pixels. The tests build a small object tree, change components in place, then
 * turn the canvas into quads whose colours, corners and texture coordinates tell what was drawn,
 * where and in what order. Table-driven tests build a fresh tree for each case and destroy it
 * before the next, so changes don't carry over. Later tests cover button clicks and tints, a whole
 * tree read from a JSON template, and the order of the screen canvases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::AddCanvas;
using ui_test::AddElement;
using ui_test::AddImage;
using ui_test::Layout;

namespace {

using UiElementTest = ui_test::UiTest;

// Builds a new list on each call, so a test can alter a component between two calls and compare
// the results without running a frame.
UiDrawList DrawListOf(Canvas& canvas) {
    UiDrawList list;
    canvas.BuildDrawList(list);
    return list;
}

// Returns a copy because the list it reads from is a temporary that dies with the return
// statement; a reference to its quads would dangle.
std::vector<UiDrawList::Quad> QuadsOf(Canvas& canvas) {
    return DrawListOf(canvas).Quads();
}

// The red channel names each element in these trees: 0.1 for the first, 0.2 for the second, ...
std::vector<int> DrawnOrder(Canvas& canvas) {
    // Rounding rather than truncating matters here: a channel such as 0.3f times 10 can land a
    // hair under the whole number, and a plain cast would then name the wrong element.
    std::vector<int> order;
    for (const auto& quad : QuadsOf(canvas))
        order.push_back(static_cast<int>(std::lround(quad.color.r * 10)));
    return order;
}

// A1 is a child of A, and B is A's sibling, so the tree as built draws 1, 2, 3. Moving A last
// gives 3, 1, 2 because A1 travels with its parent. Disabling A's Image removes just that quad and
// leaves A1 drawn, while deactivating A, making its group transparent or disabling its nested
// canvas hides the whole subtree.
TEST_F(UiElementTest, TreesDrawParentsFirstThenChildrenInSiblingOrderAndSkipWhatIsHidden) {
    struct Case {
        const char* label;
        std::function<void(GameObject& a, GameObject& a1, GameObject& b)> change;
        std::vector<int> drawn;
    };
    const Case cases[] = {
        {"as built", [](GameObject&, GameObject&, GameObject&) {}, {1, 2, 3}},
        {"last sibling moved first",
         [](GameObject&, GameObject&, GameObject& b) { b.GetTransform().SetAsFirstSibling(); },
         {3, 1, 2}},
        {"first sibling moved last",
         [](GameObject& a, GameObject&, GameObject&) { a.GetTransform().SetAsLastSibling(); },
         {3, 1, 2}},
        {"child object inactive",
         [](GameObject&, GameObject& a1, GameObject&) { a1.SetActive(false); },
         {1, 3}},
        {"parent object inactive", [](GameObject& a, GameObject&, GameObject&) { a.SetActive(false); }, {3}},
        {"graphic disabled",
         [](GameObject& a, GameObject&, GameObject&) { a.GetComponent<Image>()->SetEnabled(false); },
         {2, 3}},
        {"group fully transparent",
         [](GameObject& a, GameObject&, GameObject&) { a.AddComponent<CanvasGroup>()->alpha = 0.0f; },
         {3}},
        {"disabled nested canvas",
         [](GameObject& a, GameObject&, GameObject&) { a.AddComponent<Canvas>()->SetEnabled(false); },
         {3}},
    };
    // The changes are not undone, so each case gets its own canvas and three images. They share
    // the default layout and overlap fully, which is fine because order alone is compared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Canvas& canvas = AddCanvas("Canvas");
        GameObject& root = canvas.GetGameObject();
        GameObject& a = AddImage(root, "A", {}, {0.1f, 0, 0, 1}).GetGameObject();
        GameObject& a1 = AddImage(a, "A1", {}, {0.2f, 0, 0, 1}).GetGameObject();
        GameObject& b = AddImage(root, "B", {}, {0.3f, 0, 0, 1}).GetGameObject();
        c.change(a, a1, b);
        EXPECT_EQ(DrawnOrder(canvas), c.drawn);
        // The frame after Destroy lets the engine finish with the old tree before the next case
        // creates objects with the same names.
        Destroy(&root);
        Frames(1);
    }
}

TEST_F(UiElementTest, GroupOpacityMultipliesDownTheTreeUnlessAGroupIgnoresItsParents) {
    Canvas& canvas = AddCanvas("Canvas");
    Image& panel = AddImage(canvas.GetGameObject(), "Panel", {}, Color::White);
    Image& icon = AddImage(panel.GetGameObject(), "Icon", {}, {1, 1, 1, 0.8f});
    auto* outer = panel.GetGameObject().AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    auto* inner = icon.GetGameObject().AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;

    // Reads the canvas afresh at each call. A quad that is not drawn leaves no entry, so the
    // length of the result counts as well as its values.
    auto alphas = [&] {
        std::vector<float> drawn;
        for (const auto& quad : QuadsOf(canvas)) drawn.push_back(quad.color.a);
        return drawn;
    };
    // The panel shows 1 x 0.5 = 0.5 and the icon 0.8 x 0.5 x 0.5 = 0.2. Exact comparison of floats
    // works because multiplying by a half loses no precision.
    EXPECT_EQ(alphas(), (std::vector<float>{0.5f, 0.2f}));
    inner->ignoreParentGroups = true;
    // With the outer group left out, the icon keeps its own colour and group: 0.8 x 0.5 = 0.4. The
    // panel still obeys the outer group.
    EXPECT_EQ(alphas(), (std::vector<float>{0.5f, 0.4f}));
    outer->alpha = 0.0f;
    // At zero opacity the panel adds no quad at all, rather than one with alpha 0, so the icon's
    // value is the sole entry.
    EXPECT_EQ(alphas(), (std::vector<float>{0.4f}))
        << "a group that ignores its parents shows under an invisible one";
    outer->SetEnabled(false);
    // The panel returns to its full 1.0. The icon stays at 0.4 since its own group is still
    // enabled and still ignores the one above.
    EXPECT_EQ(alphas(), (std::vector<float>{1.0f, 0.4f})) << "a disabled group counts for nothing";
}

// The covered area is what a player sees of a progress bar or a cool-down dial.
double CoveredArea(const UiDrawList& list) {
    // Sums the shoelace formula over the quads. For corners (20,10), (100,10), (100,90), (20,90)
    // the cross products add up to 12800, and half of that is 6400, or 80 x 80. The absolute value
    // makes the winding irrelevant, and a triangle stored with a repeated corner still counts
    // correctly. Overlapping quads would be counted twice.
    double area = 0.0;
    for (const auto& quad : list.Quads()) {
        double twice = 0.0;
        for (int i = 0; i < 4; ++i) {
            const glm::vec3& p = quad.corners[i];
            const glm::vec3& q = quad.corners[(i + 1) % 4];
            twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        }
        area += std::fabs(twice) * 0.5;
    }
    return area;
}

Rect CoveredBox(const UiDrawList& list) {
    // Starts inside out so that the first corner replaces both limits. With no quads the limits
    // stay that way and the box means nothing, so callers need something drawn.
    glm::vec2 low(1e9f), high(-1e9f);
    for (const auto& quad : list.Quads())
        for (const auto& corner : quad.corners) {
            low = glm::min(low, glm::vec2(corner));
            high = glm::max(high, glm::vec2(corner));
        }
    return Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

// A filled image 160 x 80 in the middle of the 200 x 100 screen: x 20..180, y 10..90.
TEST_F(UiElementTest, FilledImagesShowTheirFillAmountFromTheirOrigin) {
    // The fraction is of the full 160 x 80 = 12800 square units. Area and box are both needed: the
    // area tells how much is filled, the box tells on which side.
    struct Case {
        FillMethod method;
        FillOrigin origin;
        bool clockwise;
        float amount;
        double coveredFraction;
        Rect box;
    };
    // Half from the left ends at 20 + 80 = 100, and a quarter from the right starts at 180 - 40 =
    // 140. An amount of 2.0 fills no more than 1.0 does. The radial eighth from the top is the
    // triangle (100,50), (100,90), (180,90), whose area of 1600 is 0.125 x 12800.
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, true, 0.5f, 0.5, Rect::MinMaxRect(20, 10, 100, 90)},
        {FillMethod::Horizontal, FillOrigin::Right, true, 0.25f, 0.25, Rect::MinMaxRect(140, 10, 180, 90)},
        {FillMethod::Vertical, FillOrigin::Top, true, 0.5f, 0.5, Rect::MinMaxRect(20, 50, 180, 90)},
        {FillMethod::Vertical, FillOrigin::Bottom, true, 2.0f, 1.0, Rect::MinMaxRect(20, 10, 180, 90)},
        // Clockwise from the bottom edge goes towards the left; a quarter is the lower-left quarter.
        {FillMethod::Radial360, FillOrigin::Bottom, true, 0.25f, 0.25, Rect::MinMaxRect(20, 10, 100, 50)},
        {FillMethod::Radial360, FillOrigin::Bottom, false, 0.25f, 0.25, Rect::MinMaxRect(100, 10, 180, 50)},
        // An eighth reaches a corner whatever the rectangle's shape.
        {FillMethod::Radial360, FillOrigin::Top, true, 0.125f, 0.125, Rect::MinMaxRect(100, 50, 180, 90)},
        {FillMethod::Radial360, FillOrigin::Left, true, 0.625f, 0.625, Rect::MinMaxRect(20, 10, 180, 90)},
        {FillMethod::Radial360, FillOrigin::Right, false, 1.0f, 1.0, Rect::MinMaxRect(20, 10, 180, 90)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.method) << " from " << static_cast<int>(c.origin)
                     << (c.clockwise ? " clockwise " : " anticlockwise ") << c.amount);
        Canvas& canvas = AddCanvas("Canvas");
        Image& bar = AddImage(canvas.GetGameObject(), "Bar",
                              {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {160, 80}, {0, 0}}, Color::Green);
        bar.imageType = ImageType::Filled;
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        bar.fillClockwise = c.clockwise;
        // Goes in after the type, method, origin and direction, so the draw list built next sees
        // the complete setting for this case.
        bar.SetFillAmount(c.amount);
        UiDrawList list = DrawListOf(canvas);
        // One square unit of slack out of 12800 absorbs rounding in the radial cuts, yet still
        // catches a fill that is off by a hundredth.
        EXPECT_NEAR(CoveredArea(list), c.coveredFraction * 160.0 * 80.0, 1.0);
        Rect box = CoveredBox(list);
        EXPECT_NEAR(box.XMin(), c.box.XMin(), 1e-3f);
        EXPECT_NEAR(box.YMin(), c.box.YMin(), 1e-3f);
        EXPECT_NEAR(box.XMax(), c.box.XMax(), 1e-3f);
        EXPECT_NEAR(box.YMax(), c.box.YMax(), 1e-3f);
        // Zero has to leave the list empty; quads without area would pass an area check but still
        // count as drawn.
        bar.SetFillAmount(0.0f);
        EXPECT_TRUE(DrawListOf(canvas).Empty()) << "an empty fill shows nothing";
        Destroy(&canvas.GetGameObject());
        Frames(1);
    }
}

// Slicing cuts the picture into nine quads, with index 0 at the bottom left and index 4 in the
// centre. Within a quad, corner 0 is the bottom left and corner 2 is the top right.
TEST_F(UiElementTest, SlicedImagesKeepTheirCornersAndStretchTheMiddle) {
    auto texture = std::make_shared<Texture>(32, 32, Color32{255, 255, 255, 255});
    Canvas& canvas = AddCanvas("Canvas");
    Image& frame = AddImage(canvas.GetGameObject(), "Frame",
                            {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {160, 80}, {0, 0}}, Color::White);
    frame.sprite = Sprite::Create(texture, {0, 0, 32, 32});
    frame.imageType = ImageType::Sliced;
    frame.sliceBorder = {8, 8, 8, 8};
    auto quads = QuadsOf(canvas);
    // Asserted rather than expected, since the checks below index into the quads and must not run
    // on a shorter list.
    ASSERT_EQ(quads.size(), 9u);
    // Bottom-left corner piece: 8 canvas units and the outer quarter of the picture's border.
    EXPECT_EQ(glm::vec2(quads[0].corners[2]), glm::vec2(28, 18));
    // The border is 8 of 32 texture pixels, so the inner corner of this piece samples at 8 / 32 =
    // 0.25 on both axes.
    EXPECT_EQ(quads[0].uvs[2], glm::vec2(0.25f, 0.25f));
    // The middle piece takes what is left.
    EXPECT_EQ(glm::vec2(quads[4].corners[0]), glm::vec2(28, 18));
    // The frame spans x 20..180 and y 10..90; taking 8 off the far sides leaves 172 and 82.
    EXPECT_EQ(glm::vec2(quads[4].corners[2]), glm::vec2(172, 82));

    // Two borders of 8 need 16 units, but now there are 8. The pieces must still fill exactly the
    // rectangle and not reach outside it.
    frame.GetRectTransform().SetSizeDelta({8, 8});
    Rect box = CoveredBox(DrawListOf(canvas));
    EXPECT_EQ(box.Size(), glm::vec2(8, 8))
        << "borders wider than the rectangle shrink instead of folding over";
}

// Measures everything the canvas draws, so it gives the glyphs' box just as long as the text is
// the sole graphic on that canvas.
Rect GlyphBox(Canvas& canvas) {
    return CoveredBox(DrawListOf(canvas));
}

// Three cases on the diagonal are enough to exercise all three horizontal and all three vertical
// settings.
TEST_F(UiElementTest, TextSitsInItsRectangleWhereItsAlignmentSays) {
    struct Case {
        TextAlignment horizontal;
        VerticalAlignment vertical;
        float expectedX;  // the glyphs' left, middle or right
        float expectedY;  // their top, middle or bottom
    };
    // The text box is x 20..180, y 10..90.
    const Case cases[] = {
        {TextAlignment::Left, VerticalAlignment::Top, 20, 90},
        {TextAlignment::Center, VerticalAlignment::Middle, 100, 50},
        {TextAlignment::Right, VerticalAlignment::Bottom, 180, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.horizontal) << "/" << static_cast<int>(c.vertical));
        Canvas& canvas = AddCanvas("Canvas");
        RectTransform& box = AddElement(canvas.GetGameObject(), "Label",
                                        {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {160, 80}, {0, 0}});
        auto* label = box.GetGameObject().AddComponent<Text>();
        label->text = "Wood";
        label->fontSize = 20;
        label->alignment = c.horizontal;
        label->verticalAlignment = c.vertical;
        Rect glyphs = GlyphBox(canvas);
        // Stops here if no real word was drawn, because the edges compared below would then have
        // no meaning.
        ASSERT_GT(glyphs.width, 20.0f);
        // Glyph outlines sit a little inside the line box: side bearings, ascent above capitals.
        const float slack = 6.0f;
        // Picks the edge that the alignment pins to the rectangle. The opposite edge depends on
        // the width of the word in the font and can't be predicted here.
        float x = c.horizontal == TextAlignment::Left     ? glyphs.XMin()
                  : c.horizontal == TextAlignment::Center ? glyphs.Center().x
                                                          : glyphs.XMax();
        // Y grows upwards, so text aligned to the top is measured at its largest y.
        float y = c.vertical == VerticalAlignment::Top      ? glyphs.YMax()
                  : c.vertical == VerticalAlignment::Middle ? glyphs.Center().y
                                                            : glyphs.YMin();
        EXPECT_NEAR(x, c.expectedX, slack);
        EXPECT_NEAR(y, c.expectedY, slack);
        Destroy(&canvas.GetGameObject());
        Frames(1);
    }
}

// The 120 x 60 label is centred on the 200 x 100 screen and so covers x 40..160 and y 20..80, the
// limits used further down.
TEST_F(UiElementTest, TextWrapsAndBestFitKeepsItInsideItsRectangle) {
    Canvas& canvas = AddCanvas("Canvas");
    RectTransform& box =
        AddElement(canvas.GetGameObject(), "Label", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {120, 60}, {0, 0}});
    auto* label = box.GetGameObject().AddComponent<Text>();
    label->text = "Collect three logs of wood for the bridge";
    label->fontSize = 30;
    Rect wrapped = GlyphBox(canvas);
    EXPECT_LE(wrapped.width, 120.0f) << "wrapped at spaces to the rectangle's width";
    // Confirms that the chosen sentence really overflows at size 30; without that, the best-fit
    // checks below would prove nothing.
    EXPECT_GT(wrapped.height, 60.0f) << "at size 30 the lines run out of the rectangle";

    label->bestFit = true;
    label->minFontSize = 8;
    label->maxFontSize = 30;
    float fitted = label->ShownFontSize();
    EXPECT_GE(fitted, 8.0f);
    // Strictly below the maximum, as size 30 was just seen to be too tall. The value is kept to
    // compare with the larger rectangle later.
    EXPECT_LT(fitted, 30.0f);
    Rect fitting = GlyphBox(canvas);
    EXPECT_GE(fitting.XMin(), 40.0f);
    EXPECT_LE(fitting.XMax(), 160.0f);
    EXPECT_GE(fitting.YMin(), 20.0f);
    EXPECT_LE(fitting.YMax(), 80.0f);

    // The same text in 190 x 90 has to be fitted again, so a size remembered from the smaller
    // rectangle would fail here. The upper limit of 30 still applies.
    box.SetSizeDelta({190, 90});
    EXPECT_GT(label->ShownFontSize(), fitted) << "more room, larger text";
}

TEST_F(UiElementTest, TextIsLaidOutAtTheScreensPixelSize) {
    // Twice the usual test screen, so that the 160 x 80 label still fits when a scale factor of 2
    // makes it 320 x 160 pixels.
    Screen::SetSize(400, 200);
    Canvas& canvas = AddCanvas("Canvas");
    canvas.scaleFactor = 2.0f;
    RectTransform& box =
        AddElement(canvas.GetGameObject(), "Label", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {160, 80}, {0, 0}});
    auto* label = box.GetGameObject().AddComponent<Text>();
    label->text = "Stone";
    label->fontSize = 20;
    Rect doubled = GlyphBox(canvas);
    canvas.scaleFactor = 1.0f;
    Rect single = GlyphBox(canvas);
    // Corners come out in screen pixels, so scale 2 should give glyphs about twice as large. The
    // slack allows for text laid out separately at two pixel sizes, which need not double exactly.
    EXPECT_NEAR(doubled.height, single.height * 2.0f, 1.0f);
    EXPECT_NEAR(doubled.width, single.width * 2.0f, 2.0f);
    EXPECT_NE(QuadsOf(canvas).front().texture, nullptr);
}

// The cases cover the three things that can refuse a click: the button's own flag, a CanvasGroup
// above it, and the object or component being switched off. A group stops counting when it is
// disabled, or when a nearer group ignores its parents.
TEST_F(UiElementTest, ButtonsClickOnlyWhileInteractableAndTintTheirGraphic) {
    struct Case {
        const char* label;
        std::function<void(Button& button, GameObject& panel)> change;
        bool clicks;
    };
    const Case cases[] = {
        {"as built", [](Button&, GameObject&) {}, true},
        {"not interactable", [](Button& button, GameObject&) { button.SetInteractable(false); }, false},
        {"group above not interactable",
         [](Button&, GameObject& panel) { panel.AddComponent<CanvasGroup>()->interactable = false; }, false},
        {"group above not interactable but disabled",
         [](Button&, GameObject& panel) {
             panel.AddComponent<CanvasGroup>()->interactable = false;
             panel.GetComponent<CanvasGroup>()->SetEnabled(false);
         },
         true},
        {"own group ignores the refusing one above",
         [](Button& button, GameObject& panel) {
             panel.AddComponent<CanvasGroup>()->interactable = false;
             button.GetGameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         true},
        {"object inactive", [](Button& button, GameObject&) { button.GetGameObject().SetActive(false); },
         false},
        {"component disabled", [](Button& button, GameObject&) { button.SetEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Canvas& canvas = AddCanvas("Canvas");
        GameObject& panel = ui_test::AddElement(canvas.GetGameObject(), "Panel", {}).GetGameObject();
        Image& face = AddImage(panel, "Play", {}, Color::White);
        auto* button = face.GetGameObject().AddComponent<Button>();
        int clicks = 0;
        // The listener refers to a counter that lives for one pass of the loop, so the button has
        // to be destroyed before the pass ends.
        button->onClickEvent.AddListener([&] { ++clicks; });
        c.change(*button, panel);
        Frames(1);

        // Presses the button directly instead of sending pointer input, so nothing but the
        // button's own rules decides whether the listener runs.
        button->Press();
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        EXPECT_EQ(button->IsInteractable(), c.clicks);
        // A button that is on but refuses clicks shows its disabled colour even while held down.
        // One that is switched off must not touch the tint, hence the separate branch.
        if (button->IsActiveAndEnabled()) {
            EXPECT_EQ(face.Tint(), c.clicks ? button->normalColor : button->disabledColor);
            button->SetPressed(true);
            EXPECT_EQ(face.Tint(), c.clicks ? button->pressedColor : button->disabledColor);
        } else {
            EXPECT_EQ(face.Tint(), Color::White) << "a switched-off button leaves its graphic as designed";
        }
        Destroy(&canvas.GetGameObject());
        Frames(1);
    }
}

// Every UI class reads from data; a button's configured calls run before the listeners code added.
TEST_F(UiElementTest, UiTreesReadFromTemplatesAndButtonCallsRunBeforeCodeListeners) {
    // Has to come first: reading the template needs the class registry, and being declared first
    // also keeps it installed until the other locals are gone.
    ui_test::InstalledUiTypes types;
    LogCapture log;
    // Numbers link the parts: targetGraphic 22 names the Text component on the same object, and
    // the click's target 10 names the Dialog object.
    auto source = Template::FromDocument(Json::parse(R"({"root": {"id": 1, "name": "Menu",
        "components": [{"type": "Canvas", "id": 2, "renderMode": "ScreenSpaceOverlay", "sortingOrder": 5,
                        "scaleMode": "ScaleWithScreenSize", "referenceResolution": [400, 200],
                        "matchWidthOrHeight": 1}],
        "children": [
          {"id": 10, "name": "Dialog", "components": [
             {"type": "RectTransform", "id": 11, "anchorMin": [0, 0], "anchorMax": [1, 1],
              "sizeDelta": [-40, -20]},
             {"type": "Image", "id": 12, "color": "#203040", "imageType": "Filled", "fillMethod": "Radial360",
              "fillOrigin": "Top", "fillAmount": 0.5, "raycastTarget": false},
             {"type": "CanvasGroup", "id": 13, "alpha": 0.5, "blocksRaycasts": false}]},
          {"id": 20, "name": "Close", "components": [
             {"type": "RectTransform", "id": 21, "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
              "sizeDelta": [30, 30], "anchoredPosition": [-4, -4]},
             {"type": "Text", "id": 22, "text": "X", "fontSize": 24, "alignment": "Center", "bestFit": true},
             {"type": "Button", "id": 23, "targetGraphic": 22, "pressedColor": [0.5, 0.5, 0.5, 1],
              "onClickEvent": [{"target": 10, "operation": "SetActive",
                                "argument": {"bool": false}}]}]}]}})"),
                                         "menu test");
    ASSERT_NE(source, nullptr);
    GameObject* menu = Instantiate(*source);
    ASSERT_NE(menu, nullptr);
    // Taking the front message is fine when there are none, because gtest evaluates the streamed
    // part just when the check fails.
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error).front();
    EXPECT_TRUE(log.Messages(LogLevel::Warning).empty()) << log.Messages(LogLevel::Warning).front();

    auto* canvas = menu->GetComponent<Canvas>();
    EXPECT_EQ(canvas->sortingOrder, 5);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f) << "matched on the 100-pixel height of a 200-unit reference";
    GameObject& dialog = menu->GetTransform().GetChild(0)->Owner();
    // At scale 0.5 the 200 x 100 screen is 400 x 200 canvas units. The dialog stretches over all
    // of it, less 40 and 20 units.
    EXPECT_EQ(dialog.GetComponent<RectTransform>()->Rect().Size(), glm::vec2(360, 180));
    auto* image = dialog.GetComponent<Image>();
    EXPECT_EQ(image->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(image->fillOrigin, FillOrigin::Top);
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_FALSE(CanvasGroup::GroupBlocksRaycasts(dialog));
    GameObject& close = menu->GetTransform().GetChild(1)->Owner();
    auto corners = close.GetComponent<RectTransform>()->GetWorldCorners();
    // The corner is at (400 - 4, 200 - 4) = (396, 196) in canvas units, which halves to (198, 98)
    // in pixels.
    EXPECT_EQ(glm::vec2(corners[2]), glm::vec2(198, 98)) << "4 units in from the top-right at half scale";
    auto* button = close.GetComponent<Button>();
    EXPECT_EQ(button->TargetGraphic(), close.GetComponent<Text>());

    // Starts as true so that the final check fails both when the listener never runs and when it
    // runs before the configured call has hidden the dialog.
    bool dialogActiveWhenListenerRan = true;
    button->onClickEvent.AddListener([&] { dialogActiveWhenListenerRan = dialog.ActiveSelf(); });
    button->Press();
    EXPECT_FALSE(dialog.ActiveSelf());
    EXPECT_FALSE(dialogActiveWhenListenerRan);
}

// The canvases are created out of their expected order, so returning them as created would fail.
TEST_F(UiElementTest, ScreenCanvasesDrawCameraCanvasesFirstThenOverlaysEachBySortingOrder) {
    auto camera = [](const char* name, float depth) {
        auto* object = GameObject::Create(name);
        auto* eye = object->AddComponent<Camera>();
        eye->depth = depth;
        return eye;
    };
    Camera* front = camera("Front", 1.0f);
    Camera* back = camera("Back", 0.0f);
    Canvas& hud = AddCanvas("Hud");
    hud.sortingOrder = 10;
    Canvas& popup = AddCanvas("Popup");
    Canvas& board = AddCanvas("Board", CanvasRenderMode::ScreenSpaceCamera);
    board.worldCamera = front;
    // A high order does not lift a camera canvas above the overlays: Board with 99 still comes
    // before Popup, which keeps its default.
    board.sortingOrder = 99;
    Canvas& backdrop = AddCanvas("Backdrop", CanvasRenderMode::ScreenSpaceCamera);
    backdrop.worldCamera = back;
    // Never given a camera, so it is sorted among the overlays: after Popup and, with 5 against
    // 10, before Hud.
    Canvas& orphan = AddCanvas("No camera", CanvasRenderMode::ScreenSpaceCamera);
    orphan.sortingOrder = 5;
    AddCanvas("Sign", CanvasRenderMode::WorldSpace);
    AddElement(hud.GetGameObject(), "Nested", {}).GetGameObject().AddComponent<Canvas>();

    EXPECT_EQ(engine->Ui().ScreenCanvasesInDrawOrder(),
              (std::vector<Canvas*>{&backdrop, &board, &popup, &orphan, &hud}))
        << "a camera canvas without its camera is an overlay; world and nested canvases are not screen "
           "canvases";
}

}  // namespace
