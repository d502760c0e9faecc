#pragma once

namespace Merge {

// Where a slot or item lives: on a UI canvas (its area is a screen rectangle) or in the 3D world (its
// area is a renderer's bounds).
enum class MergeItemRenderType {
    UI = 0,
    World = 1,
};

}  // namespace Merge
