#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the data framework's and the game's data classes, rows and enumerations, so data files can
// name them. Called once from RegisterGameTypes, before the modules whose records use the enumerations.
void RegisterDataTypes(engine::TypeRegistry& registry);
