#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/reflect/TypeRegistry.h"

namespace Zelk::Helper {

// Class discovery over the program's registered classes (the type registry is the program's one
// module, so the module arguments of other platforms have no counterpart here).
class AssemblyHelper {
public:
    enum class RetrievalOptions {
        None = 0,
        TypesWithNoSubClasses = 1,  // only classes that no registered class names as its direct base
        NonSceneComponent = 2,      // only classes that are not scene components
    };

    // Every registered concrete class deriving from or implementing baseType, in registration order.
    static std::vector<const engine::TypeInfo*> GetConcreteDerivedTypes(
        const engine::TypeInfo& baseType, RetrievalOptions options = RetrievalOptions::None);
    template <class T>
    static std::vector<const engine::TypeInfo*> GetConcreteDerivedTypes(
        RetrievalOptions options = RetrievalOptions::None) {
        const auto* base = engine::TypeRegistry::Instance().Find<T>();
        return base ? GetConcreteDerivedTypes(*base, options) : std::vector<const engine::TypeInfo*>{};
    }

    // One new object of each such class that is not a scene component.
    template <class T>
    static std::vector<std::shared_ptr<T>> CreateInstancesOf(
        RetrievalOptions options = RetrievalOptions::None) {
        std::vector<std::shared_ptr<T>> instances;
        const auto* base = engine::TypeRegistry::Instance().Find<T>();
        if (!base) return instances;
        for (const auto* type : GetConcreteDerivedTypes(*base, options)) {
            if (type->IsComponent()) continue;
            auto created = type->CreateShared();
            if (!created) continue;
            auto* asBase = static_cast<T*>(type->UpcastTo(created.get(), *base));
            if (asBase) instances.emplace_back(created, asBase);
        }
        return instances;
    }

    static bool DoesClassExist(std::string_view className);
    static bool IsSubclass(const engine::TypeInfo& parentType, const engine::TypeInfo& subType);
};

}  // namespace Zelk::Helper
