#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::AddCanvas;
using ui_test::AddElement;

namespace {

using GridLayoutGroupTest = ui_test::UiTest;

// The centres of the children's rectangles on the 200 x 100 overlay, in pixels.
std::vector<glm::vec2> Centres(GameObject& grid) {
    std::vector<glm::vec2> centres;
    for (Transform* child : grid.GetTransform().Children()) {
        if (!child->Owner().ActiveSelf()) continue;
        auto corners = RectTransform::Of(child->Owner()).GetWorldCorners();
        centres.push_back({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    }
    return centres;
}

struct GridCase {
    const char* label;
    int constraintCount;
    int children;
    std::vector<glm::vec2> centres;
};

class GridLayoutCases : public GridLayoutGroupTest, public ::testing::WithParamInterface<GridCase> {};

// A 100 x 60 area in the middle of the screen (50..150, 20..80); cells of 20 x 20 with 10 between them.
TEST_P(GridLayoutCases, CellsFillRowsFromTheTopLeftAndTheGridIsCentred) {
    const GridCase& c = GetParam();
    auto& canvas = AddCanvas("Canvas");
    auto& area = AddElement(canvas.GetGameObject(), "Grid", {.sizeDelta = {100, 60}});
    auto* grid = area.GetGameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {20, 20};
    grid->spacing = {10, 10};
    grid->constraintCount = c.constraintCount;
    for (int i = 0; i < c.children; ++i) AddElement(area.GetGameObject(), "Cell " + std::to_string(i), {});
    grid->Arrange();
    auto centres = Centres(area.GetGameObject());
    ASSERT_EQ(centres.size(), c.centres.size());
    for (std::size_t i = 0; i < centres.size(); ++i) {
        EXPECT_NEAR(centres[i].x, c.centres[i].x, 1e-3f) << "cell " << i;
        EXPECT_NEAR(centres[i].y, c.centres[i].y, 1e-3f) << "cell " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, GridLayoutCases,
                         ::testing::Values(
                             // Two columns: 50 wide, from 75 to 125; two rows, 50 high, from 25 to 75.
                             GridCase{"two by two", 2, 4, {{85, 65}, {115, 65}, {85, 35}, {115, 35}}},
                             // As many columns as fit in 100: three (80 wide); the last row is partly filled.
                             GridCase{
                                 "fitted to the width", 0, 4, {{70, 65}, {100, 65}, {130, 65}, {70, 35}}},
                             GridCase{"one cell", 3, 1, {{70, 50}}}),
                         [](const auto& info) {
                             std::string name = info.param.label;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(GridLayoutGroupTest, HiddenAndAddedChildrenAreLaidOutAgainAtTheEndOfTheFrame) {
    auto& canvas = AddCanvas("Canvas");
    auto& area = AddElement(canvas.GetGameObject(), "Grid", {.sizeDelta = {100, 60}});
    auto* grid = area.GetGameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {20, 20};
    grid->spacing = {10, 10};
    grid->constraintCount = 2;
    auto& first = AddElement(area.GetGameObject(), "First", {});
    AddElement(area.GetGameObject(), "Second", {});
    Frames(1);
    first.GetGameObject().SetActive(false);
    Frames(1);
    // One cell left: the grid keeps its two columns, so it stays in the first, in one row now.
    EXPECT_EQ(Centres(area.GetGameObject()), (std::vector<glm::vec2>{{85, 50}}));
    AddElement(area.GetGameObject(), "Third", {});
    Frames(1);
    EXPECT_EQ(Centres(area.GetGameObject()), (std::vector<glm::vec2>{{85, 50}, {115, 50}}));
}

}  // namespace
