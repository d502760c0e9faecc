#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "game/data/DataAsset.h"
#include "game/data/GameEnums.h"

namespace Data {

// One tool: its picture and the action the character plays when swinging it.
struct DataTool {
    ToolType toolType = ToolType::Undefined;
    std::shared_ptr<engine::Sprite> sprite;
    PlayerActionType playerActionType = PlayerActionType::Undefined;
};

// One row per tool type.
class DataAssetTool : public Zelk::Data::DataAsset<DataTool> {};

}  // namespace Data
