#include "game/data/GameEnums.h"

std::string_view ToString(ResourceItemType value) {
    switch (value) {
        case ResourceItemType::Undefined:
            return "Undefined";
        case ResourceItemType::Wood:
            return "Wood";
        case ResourceItemType::Stone:
            return "Stone";
        case ResourceItemType::Coal:
            return "Coal";
        case ResourceItemType::Gold:
            return "Gold";
        case ResourceItemType::RedBerry:
            return "RedBerry";
        case ResourceItemType::Bone:
            return "Bone";
        case ResourceItemType::Mushroom:
            return "Mushroom";
        case ResourceItemType::Ruby:
            return "Ruby";
        case ResourceItemType::YellowBerry:
            return "YellowBerry";
        case ResourceItemType::Coconut:
            return "Coconut";
        case ResourceItemType::PurpleBerry:
            return "PurpleBerry";
    }
    return "Undefined";
}

std::string_view ToString(ResourceGeneratorType value) {
    switch (value) {
        case ResourceGeneratorType::Undefined:
            return "Undefined";
        case ResourceGeneratorType::Tree:
            return "Tree";
        case ResourceGeneratorType::StoneDeposit:
            return "StoneDeposit";
        case ResourceGeneratorType::IronDeposit:
            return "IronDeposit";
        case ResourceGeneratorType::GoldDeposit:
            return "GoldDeposit";
        case ResourceGeneratorType::RedBerryBush:
            return "RedBerryBush";
        case ResourceGeneratorType::BonePile:
            return "BonePile";
    }
    return "Undefined";
}

std::string_view ToString(ToolType value) {
    switch (value) {
        case ToolType::Undefined:
            return "Undefined";
        case ToolType::Axe:
            return "Axe";
        case ToolType::Pickaxe:
            return "Pickaxe";
        case ToolType::Sword:
            return "Sword";
        case ToolType::Hands:
            return "Hands";
    }
    return "Undefined";
}

std::string_view ToString(PlayerActionType value) {
    switch (value) {
        case PlayerActionType::Undefined:
            return "Undefined";
        case PlayerActionType::Chop:
            return "Chop";
    }
    return "Undefined";
}
