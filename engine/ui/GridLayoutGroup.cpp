#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::OnEnable() {
    Arrange();
}

void GridLayoutGroup::OnLateUpdate() {
    auto& area = RectTransform::Of(GetGameObject());
    if (ActiveChildCount() != arrangedChildren || area.Rect().Size() != arrangedSize) Arrange();
}

std::size_t GridLayoutGroup::ActiveChildCount() const {
    std::size_t count = 0;
    for (const Transform* child : GetTransform().Children())
        if (child->Owner().ActiveSelf()) ++count;
    return count;
}

int GridLayoutGroup::Columns() {
    if (constraintCount > 0) return constraintCount;
    const float width = RectTransform::Of(GetGameObject()).Rect().width;
    const float step = cellSize.x + spacing.x;
    if (step <= 0.0f) return 1;
    return std::max(1, static_cast<int>(std::floor((width + spacing.x) / step)));
}

void GridLayoutGroup::Arrange() {
    auto& area = RectTransform::Of(GetGameObject());
    area.RefreshLayout();
    const std::size_t count = ActiveChildCount();
    const int columns = Columns();
    const int rows = static_cast<int>((count + columns - 1) / columns);
    const glm::vec2 step = cellSize + spacing;
    const glm::vec2 gridSize(columns * step.x - spacing.x, rows * step.y - spacing.y);
    const Rect rect = area.Rect();
    // The centre of the top-left cell, in the element's own space (pivot at the origin), then offset to
    // the element's centre, which is where a centre-anchored child's anchored position is measured from.
    const glm::vec2 centre = rect.Center();
    const glm::vec2 firstCell(centre.x - gridSize.x * 0.5f + cellSize.x * 0.5f,
                              centre.y + gridSize.y * 0.5f - cellSize.y * 0.5f);
    std::size_t index = 0;
    for (Transform* child : GetTransform().Children()) {
        GameObject& object = child->Owner();
        if (!object.ActiveSelf()) continue;
        const int column = static_cast<int>(index % columns);
        const int row = static_cast<int>(index / columns);
        ++index;
        auto& cell = RectTransform::Of(object);
        cell.SetAnchorMin({0.5f, 0.5f});
        cell.SetAnchorMax({0.5f, 0.5f});
        cell.SetSizeDelta(cellSize);
        const glm::vec2 cellCentre(firstCell.x + column * step.x, firstCell.y - row * step.y);
        // Anchored positions place the pivot; a cell whose pivot is off-centre keeps its centre in the cell.
        const glm::vec2 pivotOffset = (cell.Pivot() - glm::vec2(0.5f)) * cellSize;
        cell.SetAnchoredPosition(cellCentre - centre + pivotOffset);
    }
    arrangedChildren = count;
    arrangedSize = rect.Size();
}

}  // namespace engine
