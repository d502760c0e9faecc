#include "engine/reflect/JsonContext.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

JsonContext::JsonContext(std::string source) : source(std::move(source)) {
    // Enough for the paths of a typical scene or template, so stepping in does not grow them.
    path.reserve(128);
    segmentStarts.reserve(16);
}

JsonContext::Scope::~Scope() {
    if (context) {
        context->path.resize(context->segmentStarts.back());
        context->segmentStarts.pop_back();
    }
}

// Every member and element read passes through here, so the path is one string that grows and
// shrinks in place: stepping in and out allocates nothing once it has been long enough.
JsonContext::Scope JsonContext::Member(std::string_view name) {
    segmentStarts.push_back(path.size());
    path.push_back('.');
    path.append(name);
    return Scope(this);
}

JsonContext::Scope JsonContext::Index(std::size_t index) {
    segmentStarts.push_back(path.size());
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    path.push_back('[');
    path.append(digits, end);
    path.push_back(']');
    return Scope(this);
}

std::string_view JsonContext::ShownPath() const {
    std::string_view shown = path;
    if (!shown.empty() && shown.front() == '.') shown.remove_prefix(1);
    return shown;
}

std::string JsonContext::Path() const {
    return std::string(ShownPath());
}

void JsonContext::SetPathText(std::string_view text) {
    path.assign(text);
    segmentStarts.clear();
}

void JsonContext::RestorePath(SavedPath saved) {
    path = std::move(saved.path);
    segmentStarts = std::move(saved.segmentStarts);
}

std::string JsonContext::Where() const {
    std::string where;
    where.reserve(source.size() + 2 + path.size());
    AppendWhere(where);
    return where;
}

void JsonContext::AppendWhere(std::string& out) const {
    const std::string_view shown = ShownPath();
    out.append(source);
    if (!shown.empty()) out.append(": ").append(shown);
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
