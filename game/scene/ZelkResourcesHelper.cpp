#include "game/scene/ZelkResourcesHelper.h"

#include <typeindex>

#include "engine/core/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zelk {

std::string ZelkResourcesHelper::PathFor(const std::type_info& type) {
    return std::string(ZelkRelativeResourcesLocation) + engine::SimpleTypeName(type);
}

std::shared_ptr<engine::DataObject> ZelkResourcesHelper::LoadObject(const std::type_info& type) {
    auto object = engine::Resources::Load<engine::DataObject>(PathFor(type));
    if (!object) return nullptr;
    // The file's own "type" picked the class; it must be the one asked for or derive from it.
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    const engine::DataObject& loaded = *object;
    const engine::TypeInfo* wanted = registry.Find(std::type_index(type));
    const engine::TypeInfo* actual = registry.Find(std::type_index(typeid(loaded)));
    if (!wanted || !actual || !actual->DerivesFrom(*wanted)) return nullptr;
    return object;
}

std::shared_ptr<engine::Template> ZelkResourcesHelper::LoadObjectTemplate(const std::type_info& type) {
    return engine::Resources::Load<engine::Template>(PathFor(type));
}

}  // namespace Zelk
