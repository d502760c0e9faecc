#pragma once

namespace engine {
class TypeRegistry;
}

namespace Zelk::Services {

// The classes of the platform services that data may name, and their managed save values.
void RegisterServicesTypes(engine::TypeRegistry& registry);

}  // namespace Zelk::Services
