/*
 * Each ToString searches its enumeration's name table, so a value added without a table entry
 * reads as "Undefined", the same as the real Undefined.
 */
#include "game/data/GameEnums.h"

std::string_view ToString(ResourceItemType value) {
    return engine::NameIn(ResourceItemTypeNames, value, "Undefined");
}

std::string_view ToString(ResourceGeneratorType value) {
    return engine::NameIn(ResourceGeneratorTypeNames, value, "Undefined");
}

std::string_view ToString(ToolType value) {
    return engine::NameIn(ToolTypeNames, value, "Undefined");
}

std::string_view ToString(PlayerActionType value) {
    return engine::NameIn(PlayerActionTypeNames, value, "Undefined");
}
