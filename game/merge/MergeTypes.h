#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the merge board's records and enumerations, so data files and saves can name them. Called
// once from RegisterGameTypes, after RegisterDataTypes.
void RegisterMergeTypes(engine::TypeRegistry& registry);
// The item information panel and its spinning preview; called from RegisterMergeTypes.
void RegisterMergeInfoTypes(engine::TypeRegistry& registry);
// The board's auto-merge boost and timed spawner; called from RegisterMergeTypes.
void RegisterMergeAutoTypes(engine::TypeRegistry& registry);
// The board's drag, drop and tap features; called from RegisterMergeTypes.
void RegisterMergeDragTypes(engine::TypeRegistry& registry);
