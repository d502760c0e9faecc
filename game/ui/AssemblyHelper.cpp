/*
 * Searches the type registry for classes by base or by name. The registry supplies the concrete
 * candidates, and the options then narrow them down.
 */
#include "game/ui/AssemblyHelper.h"

#include <algorithm>

namespace Zelk::Helper {

std::vector<const engine::TypeInfo*> AssemblyHelper::GetConcreteDerivedTypes(const engine::TypeInfo& baseType,
                                                                             RetrievalOptions options) {
    const auto& registry = engine::TypeRegistry::Instance();
    std::vector<const engine::TypeInfo*> found;
    for (const auto* type : registry.ConcreteTypesOf(baseType)) {
        // A type does not count as its own subclass, so a concrete baseType is never part of the
        // result.
        if (!IsSubclass(baseType, *type)) continue;
        if (options == RetrievalOptions::NonSceneComponent && type->IsComponent()) continue;
        // Only direct bases are compared. With A as the base of B and B as the base of C, A and B
        // are dropped and C stays.
        if (options == RetrievalOptions::TypesWithNoSubClasses) {
            const auto& all = registry.Types();
            bool hasSubClass = std::any_of(all.begin(), all.end(), [type](const engine::TypeInfo* other) {
                return other->Base() == type;
            });
            if (hasSubClass) continue;
        }
        found.push_back(type);
    }
    return found;
}

bool AssemblyHelper::DoesClassExist(std::string_view className) {
    return engine::TypeRegistry::Instance().Find(className) != nullptr;
}

bool AssemblyHelper::IsSubclass(const engine::TypeInfo& parentType, const engine::TypeInfo& subType) {
    return &parentType != &subType && subType.DerivesFrom(parentType);
}

}  // namespace Zelk::Helper
