// Reads every quoted #include of the layers named in a folder order table and reports each one that
// breaks it. Usage: include_order_check ROOT TABLE
//   ROOT   the top of the tree; every include names its file from here, layer first
//   TABLE  the folder order: one folder a line, low to high, then the temporary exceptions
// Exit status: 0 when every include keeps the order, 1 when one breaks it, 2 when the table is unusable.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Compared with the whole trimmed line. Once it is met, ReadTable takes each later line as an
// exception; nothing switches back to folders.
constexpr const char* ExceptionsHeading = "[temporary exceptions]";

// Excuses one including file and one included file, both matched by their exact text. CheckInclude
// sets used, and Run reports an exception that stayed unused.
struct Exception {
    std::string from;  // the including file, from the top of the tree
    std::string to;    // the file it includes
    int tableLine = 0;
    bool used = false;
};

struct Table {
    std::map<std::string, int> rank;  // folder -> its line among the folders, 0 lowest
    std::vector<std::string> folders;
    std::set<std::string> layers;  // the first part of every folder: the trees to read
    std::vector<Exception> exceptions;
};

// Drops "\r" too, so a table with Windows line ends reads the same. Text of nothing but blanks
// comes back empty.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// "engine/ui/CanvasGroup.h" gives "engine/ui". A file without a slash gives an empty name, which
// no table line can supply because blank lines are skipped.
std::string FolderOf(const std::string& file) {
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// Without a slash, find returns npos and substr keeps the whole text, so "Panel.h" counts as its
// own layer.
std::string LayerOf(const std::string& path) {
    return path.substr(0, path.find('/'));
}

// A bad line only clears usable and reading goes on, so one run names every bad line before the
// table is refused.
std::optional<Table> ReadTable(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << path.string() << ": cannot be read\n";
        return std::nullopt;
    }
    Table table;
    bool inExceptions = false;
    bool usable = true;
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        const std::string where = path.string() + ":" + std::to_string(number) + ": ";
        if (line == ExceptionsHeading) {
            inExceptions = true;
            continue;
        }
        if (inExceptions) {
            // The arrow needs a space on both sides, and + 4 below skips its four characters. A
            // line ending in "->" finds no arrow, since Trim took the space after it.
            const auto arrow = line.find(" -> ");
            if (arrow == std::string::npos) {
                std::cerr << where << "an exception reads INCLUDING-FILE -> INCLUDED-FILE\n";
                usable = false;
                continue;
            }
            table.exceptions.push_back({Trim(line.substr(0, arrow)), Trim(line.substr(arrow + 4)), number});
            continue;
        }
        if (line.find(' ') != std::string::npos || line.back() == '/') {
            std::cerr << where
                      << "a folder line holds one folder from the top of the tree, no slash at its end\n";
            usable = false;
            continue;
        }
        // The rank is the number of folders accepted so far: the third one gets 2. For a repeated
        // folder emplace changes nothing and returns false, so the first rank stands.
        if (!table.rank.emplace(line, static_cast<int>(table.folders.size())).second) {
            std::cerr << where << line << " is listed twice\n";
            usable = false;
            continue;
        }
        table.folders.push_back(line);
        table.layers.insert(LayerOf(line));
    }
    if (table.folders.empty()) {
        std::cerr << path.string() << ": lists no folders\n";
        usable = false;
    }
    if (!usable) return std::nullopt;
    return table;
}

bool IsSource(const fs::path& path) {
    static const std::set<std::string> extensions = {".h", ".hpp", ".inl", ".cpp", ".cc"};
    return extensions.count(path.extension().string()) != 0;
}

std::string LayerList(const Table& table) {
    std::string list;
    for (const auto& layer : table.layers) list += (list.empty() ? "" : ", ") + layer + "/";
    return list;
}

// Holds the table for one pass over the tree. The counters are not reset, so Run is meant to be
// called once per object.
class Checker {
public:
    Checker(fs::path root, const fs::path& tableFile, Table table)
        : root(std::move(root)), table(std::move(table)) {
        // Named from the top of the tree in messages when it lies inside it.
        const fs::path relative = fs::relative(tableFile, this->root);
        // Emptiness is tested first because begin() of an empty path must not be dereferenced. A
        // first part of ".." means the table lies outside the tree, and its path is then kept as
        // given.
        tablePath = !relative.empty() && *relative.begin() != ".." ? relative : tableFile;
    }

    // Gathers the files, checks their includes, then looks for stale exceptions. That order
    // matters: used is only final after the last CheckFile.
    int Run() {
        std::vector<std::string> files;
        for (const auto& layer : table.layers) {
            // A layer in the table without a folder on disk is passed over, not reported.
            if (!fs::is_directory(root / layer)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(root / layer))
                if (entry.is_regular_file() && IsSource(entry.path()))
                    files.push_back(fs::relative(entry.path(), root).generic_string());
        }
        // Directory iteration has no fixed order; sorting keeps the report the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) CheckFile(file);
        for (const auto& exception : table.exceptions)
            if (!exception.used)
                Report(tablePath.string() + ":" + std::to_string(exception.tableLine),
                       "the temporary exception " + exception.from + " -> " + exception.to +
                           " matches no include any more: delete it");
        if (broken == 0) {
            std::cout << includes << " includes in " << files.size() << " files keep the folder order of "
                      << tablePath.string() << "\n";
            return 0;
        }
        std::cout << broken << (broken == 1 ? " break" : " breaks") << " of the folder order of "
                  << tablePath.string() << " (" << includes << " includes read)\n";
        return 1;
    }

private:
    // The one place that raises broken, so whatever is reported here also turns the exit status to
    // 1.
    void Report(const std::string& where, const std::string& what) {
        ++broken;
        std::cout << where << ": " << what << "\n";
    }

    void CheckFile(const std::string& file) {
        // Anchored at the line's start, so an include behind "//" does not match, nor does one in
        // angle brackets. The backslash before the last quote separates it from the parenthesis;
        // side by side they would end the raw string early.
        static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
        std::ifstream in(root / file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            ++includes;
            CheckInclude(file, number, match[1].str());
        }
    }

    // The tests run from the path's form to its rank, and each returns once it fails, so an
    // include yields at most one report.
    void CheckInclude(const std::string& file, int number, const std::string& included) {
        const std::string where = file + ":" + std::to_string(number);
        const std::string quoted = "#include \"" + included + "\"";
        if (table.layers.count(LayerOf(included)) == 0) {
            Report(where, quoted + " does not name its layer from the top of the tree (one of " +
                              LayerList(table) + " first)");
            return;
        }
        if (!fs::is_regular_file(root / included)) {
            Report(where, quoted + " names no file from the top of the tree");
            return;
        }
        const std::string from = FolderOf(file);
        const std::string to = FolderOf(included);
        const auto fromRank = table.rank.find(from);
        const auto toRank = table.rank.find(to);
        if (fromRank == table.rank.end() || toRank == table.rank.end()) {
            // When both folders are missing from the table, only the including file's folder is
            // named.
            const std::string& missing = fromRank == table.rank.end() ? from : to;
            Report(where, quoted + ": the folder " + missing + " is not in " + tablePath.string() +
                              "; add it at its height");
            return;
        }
        // Ranks are unique, so an equal rank means the same folder. With engine/core at 0 and
        // engine/ui at 1, ui may include core (0 <= 1), while core including ui goes on to the
        // exceptions.
        if (toRank->second <= fromRank->second) return;
        // Exceptions are consulted only for an include that breaks the order. One written for an
        // allowed include, or a second copy of the same line, therefore stays unused and is
        // reported by Run.
        for (auto& exception : table.exceptions) {
            if (exception.from == file && exception.to == included) {
                exception.used = true;
                return;
            }
        }
        Report(where, quoted + ": " + from +
                          " may include only itself and the folders listed before it, and " + to +
                          " comes after it");
    }

    fs::path root;
    fs::path tablePath;
    Table table;
    int includes = 0;
    int broken = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // A wrong number of arguments shares status 2 with an unusable table.
    if (argc != 3) {
        std::cerr << "usage: include_order_check ROOT TABLE\n";
        return 2;
    }
    auto table = ReadTable(argv[2]);
    if (!table) return 2;
    return Checker(argv[1], argv[2], std::move(*table)).Run();
}
