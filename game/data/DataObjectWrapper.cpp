/*
 * Turns C++ type information into readable class names, for the error about a wrongly picked
 * object and for search filters.
 */
#include "game/data/DataObjectWrapper.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace Zelk::Data {

namespace {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Copied before the free, because __cxa_demangle returns a malloc'd buffer that the caller
    // owns.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

// The class of what was picked: the asset's own class for a std::shared_ptr, else the held type.
std::string PickedClassName(const std::any& obj) {
    std::string name = FullTypeName(obj.type());
    constexpr std::string_view Shared = "std::shared_ptr<";
    if (name.starts_with(Shared) && name.ends_with('>'))
        name = name.substr(Shared.size(), name.size() - Shared.size() - 1);
    // Searching back from the first '<' ignores scopes inside template arguments:
    // engine::Box<a::B> gives Box<a::B>. Without a '<' the whole name is searched.
    auto scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace

void BaseDataObjectWrapper::ReportWrongObject(const std::any& obj, const std::type_info& wanted) {
    engine::Log::Error("Couldn't convert {} to {}", PickedClassName(obj), FullTypeName(wanted));
}

std::string LowerCaseSimpleTypeName(const std::type_info& type) {
    std::string name = engine::SimpleTypeName(type);
    // The unsigned char step matters: std::tolower is undefined for negative values other than
    // EOF.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace Zelk::Data
