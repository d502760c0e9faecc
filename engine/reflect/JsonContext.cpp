#include "reflect/JsonContext.h"

#include <fmt/format.h>

#include "core/Log.h"

namespace engine {

JsonContext::JsonContext(std::string source) : source(std::move(source)) {}

JsonContext::Scope::~Scope() {
    if (context) context->segments.pop_back();
}

JsonContext::Scope JsonContext::Member(std::string_view name) {
    segments.push_back(fmt::format(".{}", name));
    return Scope(this);
}

JsonContext::Scope JsonContext::Index(std::size_t index) {
    segments.push_back(fmt::format("[{}]", index));
    return Scope(this);
}

std::string JsonContext::Path() const {
    std::string path;
    for (const auto& segment : segments) path += segment;
    if (!path.empty() && path.front() == '.') path.erase(0, 1);
    return path;
}

std::string JsonContext::Where() const {
    std::string path = Path();
    return path.empty() ? source : fmt::format("{}: {}", source, path);
}

void JsonContext::Error(std::string_view message) {
    ++errors;
    Log::Error("{}: {}", Where(), message);
}

void JsonContext::Warning(std::string_view message) {
    ++warnings;
    Log::Warning("{}: {}", Where(), message);
}

void JsonContext::Expected(std::string_view what, const Json& got) {
    Error(fmt::format("expected {}, got {}", what, QuoteJson(got)));
}

}  // namespace engine
