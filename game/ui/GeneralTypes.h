#pragma once

namespace engine {
class TypeRegistry;
}

namespace Zelk::General {

// The framework's general components and records that scenes and templates may name.
void RegisterGeneralTypes(engine::TypeRegistry& registry);

}  // namespace Zelk::General
