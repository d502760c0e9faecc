#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/reflect/DataObject.h"

namespace Zelk {

// Loads the framework's own assets, kept in the "Zelk/" sub-folder of the resources folder under the
// simple name of their class: the data store, the settings objects and the UI canvas templates.
class ZelkResourcesHelper {
public:
    static constexpr std::string_view ZelkRelativeResourcesLocation = "Zelk/";

    // "Zelk/" + the class's simple name ("Zelk/DataStore").
    static std::string PathFor(const std::type_info& type);

    // Null when absent; callers decide what that means.
    template <class T>
    static std::shared_ptr<T> LoadObject() {
        return engine::Resources::Load<T>(PathFor(typeid(T)));
    }
    // The data object at the class's path; null when absent or when the file holds another class.
    static std::shared_ptr<engine::DataObject> LoadObject(const std::type_info& type);
    static std::shared_ptr<engine::Template> LoadObjectTemplate(const std::type_info& type);
};

}  // namespace Zelk
