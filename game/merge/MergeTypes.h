#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the merge board's records and enumerations, so data files and saves can name them. Called
// once from RegisterGameTypes, after RegisterDataTypes.
void RegisterMergeTypes(engine::TypeRegistry& registry);
