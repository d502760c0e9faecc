/*
 * Gives each object a distinct id and a liveness record that outlives it while handles hold it;
 * destruction clears the record's target. Also shortens runtime type names.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <typeinfo>

namespace engine {

namespace {
// Atomic so that objects constructed on different threads get different ids.
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object()
    : liveness(std::make_shared<detail::Liveness>(detail::Liveness{this})), instanceId(nextInstanceId++) {}

Object::~Object() {
    liveness->target = nullptr;
}

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop template arguments' namespaces are kept; only the outer qualification goes.
    auto angle = name.find('<');
    // Searching back from '<' turns a::B<c::D> into B<c::D>, not D>.
    auto scope = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace engine
