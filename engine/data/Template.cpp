/*
 * Picks the one root object out of a parsed template document and copies it into a Template,
 * noting which of the two accepted forms it came from.
 */
#include "engine/data/Template.h"

#include "engine/core/Log.h"

namespace engine {

Template::Template(Json root, std::string source, std::string path, bool listed)
    : root(std::move(root)), source(std::move(source)), path(std::move(path)), listed(listed) {}

std::shared_ptr<Template> Template::FromDocument(const Json& document, std::string source, std::string path) {
    if (document.is_object()) {
        auto root = document.find("root");
        auto objects = document.find("objects");
        if (root != document.end() && objects == document.end() && root->is_object())
            return std::make_shared<Template>(*root, std::move(source), std::move(path), false);
        // Just one of the two keys may be present: a document with both fails both tests, as does
        // an objects array of zero or two entries.
        if (objects != document.end() && root == document.end() && objects->is_array() &&
            objects->size() == 1 && (*objects)[0].is_object())
            return std::make_shared<Template>((*objects)[0], std::move(source), std::move(path), true);
    }
    // source is moved from only in the branches that return, so it is still whole for this
    // message.
    Log::Error("{}: expected a template: {{\"root\": {{...}}}} or {{\"objects\": [one object]}}, got {}",
               source, QuoteJson(document));
    return nullptr;
}

}  // namespace engine
