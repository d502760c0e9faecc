#pragma once

namespace engine {
class TypeRegistry;
}

namespace Zelk::IdleTime {

// The timers, idle-time and daily-reward classes that data may name.
void RegisterIdleTypes(engine::TypeRegistry& registry);

}  // namespace Zelk::IdleTime
