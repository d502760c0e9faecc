#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/reflect/Json.h"

namespace engine {

// The object tree of a template file, which code instantiates. The file has the scene file's object
// form with exactly one root: {"root": {...}} or {"objects": [{...}]}. Ids are local to one instance.
class Template {
public:
    // root is the root object's description; listed tells that it sits at objects[0] in its file.
    Template(Json root, std::string source, std::string path = {}, bool listed = false);

    // Null (with an error naming the source) when the document has no single root object.
    static std::shared_ptr<Template> FromDocument(const Json& document, std::string source,
                                                  std::string path = {});

    const Json& Root() const { return root; }
    const std::string& Source() const { return source; }  // the file, for messages
    const std::string& Path() const { return path; }      // the resources path; empty for one made in code
    // The root sits at objects[0] of its file rather than at root; messages give the file's own paths.
    bool Listed() const { return listed; }

    // What instantiating the tree works out once (classes, fields, member order); built and used by
    // data/ObjectTree.cpp. The tree never changes, so it holds for as long as the registry does.
    struct InstancePlan;
    std::shared_ptr<InstancePlan>& PlanCache() const { return plan; }

private:
    Json root;
    std::string source;
    std::string path;
    bool listed;
    mutable std::shared_ptr<InstancePlan> plan;
};

}  // namespace engine
