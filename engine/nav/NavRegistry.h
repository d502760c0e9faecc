#pragma once

#include <memory>

#include "engine/nav/NavMesh.h"

namespace engine {

// The navigation of one engine: its mesh, the crowd on it and the agents, kept from the first mesh
// or agent on (see NavMesh).
class NavRegistry {
public:
    NavRegistry();
    ~NavRegistry();
    NavRegistry(const NavRegistry&) = delete;
    NavRegistry& operator=(const NavRegistry&) = delete;

    std::unique_ptr<NavMesh::State> state;
};

}  // namespace engine
