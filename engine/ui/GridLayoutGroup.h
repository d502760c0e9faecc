#pragma once

#include <cstddef>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Lays the active children of a UI element out as a grid of equal cells, row by row from the top left,
// the whole grid centred in the element. Children added, removed, shown or hidden are laid out again at
// the end of the frame; Arrange() does it at once.
class GridLayoutGroup : public Behaviour {
public:
    glm::vec2 cellSize{100.0f, 100.0f};  // canvas units
    glm::vec2 spacing{0.0f, 0.0f};       // between neighbouring cells
    int constraintCount = 0;             // cells in a row; 0 fits as many as the element's width holds

    // Places every active child in its cell now (its canvas's placement included).
    void Arrange();
    // Columns the grid uses for its present width and settings; at least 1.
    int Columns();

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    std::size_t ActiveChildCount() const;

    std::size_t arrangedChildren = 0;
    glm::vec2 arrangedSize{-1.0f};
};

}  // namespace engine
