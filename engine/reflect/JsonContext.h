#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Json.h"

namespace engine {

// Where a reader or writer is inside a document: the source (a file name) and the JSON path, so every
// message can say "resources/Scenes/Demo.json: objects[2].components[0].fieldOfView: ...".
class JsonContext {
public:
    explicit JsonContext(std::string source);
    virtual ~JsonContext() = default;

    // Steps into a member or element for as long as the scope lives.
    class Scope {
    public:
        Scope(Scope&& other) noexcept : context(other.context) { other.context = nullptr; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        Scope& operator=(Scope&&) = delete;
        ~Scope();

    private:
        friend class JsonContext;
        explicit Scope(JsonContext* context) : context(context) {}
        JsonContext* context;
    };
    [[nodiscard]] Scope Member(std::string_view name);
    [[nodiscard]] Scope Index(std::size_t index);

    const std::string& Source() const { return source; }
    std::string Path() const;   // "objects[0].components[1].fieldOfView"; empty at the top
    std::string Where() const;  // source and path, as messages start
    void AppendWhere(std::string& out) const;

    void Error(std::string_view message);
    void Warning(std::string_view message);
    // "expected <what>, got <value>" at the current path.
    void Expected(std::string_view what, const Json& got);

    int ErrorCount() const { return errors; }
    int WarningCount() const { return warnings; }

protected:
    // Where the context is, to be put back later. Scopes opened after a restore close back to it; scopes
    // open when it was saved close normally once it is restored again.
    struct SavedPath {
        std::string path;
        std::vector<std::size_t> segmentStarts;
    };
    SavedPath SavePath() const { return {path, segmentStarts}; }
    // The path as stored (".root.components[2]"), to keep and hand back to SetPathText.
    std::string_view PathView() const { return path; }
    // Puts a kept path back with no scopes open below it, reusing the path's storage.
    void SetPathText(std::string_view text);
    void RestorePath(SavedPath saved);

private:
    std::string_view ShownPath() const;  // the path without its leading '.'

    std::string path;                        // ".name" or "[3]" for each step in
    std::vector<std::size_t> segmentStarts;  // where each step's part of path begins
    std::string source;
    int errors = 0;
    int warnings = 0;
};

}  // namespace engine
