#pragma once

#include "game/data/GameEnums.h"
#include "tools/item_assets/Raster.h"

// The board pictures: one per item type and level, one per tool, drawn on a canvas of PictureSize pixels.
namespace pictures {

inline constexpr int PictureSize = 128;

// The level shows three ways: what is drawn (a twig, a branch, a log...), how much of it, and a badge
// with the level the player reads (level 0 reads 1).
void DrawItem(raster::Canvas& canvas, ResourceItemType type, int level);
void DrawTool(raster::Canvas& canvas, ToolType tool);

}  // namespace pictures
