#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/JsonContext.h"

namespace engine {

class TypeRegistry;

// Writes registered values to JSON in the same forms JsonReader reads. Objects and components are
// written as ids: those assigned up front (the tree being written) and, for anything else met on the
// way, fresh ids listed as externals so the caller can decide what they mean.
class JsonWriter : public JsonContext {
public:
    explicit JsonWriter(const TypeRegistry* registry = nullptr, std::string source = "(written data)");

    const TypeRegistry& Registry() const { return *registry; }

    void AssignId(const Object& object);
    // 0 for null; assigns an external id to an object met for the first time.
    long long IdOf(const Object* object);
    const std::vector<std::pair<long long, Ref<Object>>>& Externals() const { return externals; }

    // A live clone keeps assets that have no resources path by identity, as {"$asset": index}.
    void KeepAssetsByIdentity(bool keep) { keepAssets = keep; }
    bool KeepsAssetsByIdentity() const { return keepAssets; }
    long long AddAsset(std::shared_ptr<void> asset);
    const std::vector<std::shared_ptr<void>>& Assets() const { return assets; }

private:
    const TypeRegistry* registry;
    std::unordered_map<const Object*, long long> ids;
    std::vector<std::pair<long long, Ref<Object>>> externals;
    std::vector<std::shared_ptr<void>> assets;
    long long nextId = 1;
    bool keepAssets = false;
};

}  // namespace engine
