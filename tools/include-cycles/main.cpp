// include-cycles: reports the use-cycles among the files of each folder given.
//
//   include-cycles [-v] -I ROOT [-I ROOT ...] FOLDER [FOLDER ...]
//
// A unit is a header and the source of the same name in the same folder (or a lone
// header or source); a source with no header of its own whose first include is a
// header of its own folder implements that header and joins its unit (the template
// files of one registry, the gateway files of one class). Unit A uses unit B when a
// file of A has #include "..." naming a file of B, resolved as the compiler does:
// against the including file's own folder first, then against each ROOT in order.
// Includes in angle brackets and includes that resolve outside the folder being
// checked are not followed. Every strongly connected set of two or more units inside
// a folder is one cycle; each is printed with the units in it and one shortest round
// of includes through it (-v: every include between its units). Exit status: 0 no
// cycle, 1 a cycle, 2 bad arguments (a ROOT or FOLDER that is not a folder among them).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
    std::string name;
    int line;
};

struct Edge {
    int to;
    fs::path from;  // the file whose include makes the edge
    int line;
    std::string name;
};

struct Unit {
    std::string key;  // folder-relative path without extension
    std::vector<fs::path> files;
    std::vector<Edge> edges;
};

bool IsSourceFile(const fs::path& p) {
    static const std::set<std::string> kExtensions{".h", ".hpp", ".hh", ".cpp", ".cc", ".cxx", ".c"};
    return kExtensions.count(p.extension().string()) > 0;
}

// The quoted includes of a file, outside comments.
std::vector<Include> ReadIncludes(const fs::path& file) {
    std::vector<Include> includes;
    std::ifstream in(file);
    std::string line;
    bool inComment = false;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string code;
        for (size_t i = 0; i < line.size(); ++i) {
            if (inComment) {
                if (line.compare(i, 2, "*/") == 0) {
                    inComment = false;
                    ++i;
                }
            } else if (line.compare(i, 2, "/*") == 0) {
                inComment = true;
                ++i;
            } else if (line.compare(i, 2, "//") == 0) {
                break;
            } else {
                code += line[i];
            }
        }
        size_t p = code.find_first_not_of(" \t");
        if (p == std::string::npos || code[p] != '#') continue;
        p = code.find_first_not_of(" \t", p + 1);
        if (p == std::string::npos || code.compare(p, 7, "include") != 0) continue;
        p = code.find_first_not_of(" \t", p + 7);
        if (p == std::string::npos || code[p] != '"') continue;
        size_t end = code.find('"', p + 1);
        if (end == std::string::npos) continue;
        includes.push_back({code.substr(p + 1, end - p - 1), number});
    }
    return includes;
}

std::optional<fs::path> Resolve(const fs::path& from, const std::string& name, const std::vector<fs::path>& roots) {
    std::error_code ec;
    fs::path own = from.parent_path() / name;
    if (fs::is_regular_file(own, ec)) return fs::weakly_canonical(own);
    for (const fs::path& root : roots)
        if (fs::path p = root / name; fs::is_regular_file(p, ec)) return fs::weakly_canonical(p);
    return std::nullopt;
}

bool IsHeader(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".hh";
}

// A unit is named by its sources, or by its header when it has none.
std::string UnitName(const Unit& unit, const fs::path& folder) {
    std::string name;
    for (const fs::path& f : unit.files)
        if (!IsHeader(f)) name += (name.empty() ? "" : "+") + fs::relative(f, folder).generic_string();
    return name.empty() ? fs::relative(unit.files.front(), folder).generic_string() : name;
}

// Tarjan's strongly connected sets, the ones of two or more units.
std::vector<std::vector<int>> FindCycles(const std::vector<Unit>& units) {
    const int n = int(units.size());
    std::vector<int> index(n, -1), low(n, 0);
    std::vector<bool> onStack(n, false);
    std::vector<int> stack;
    std::vector<std::vector<int>> cycles;
    int next = 0;
    // Iterative, so that a deep chain of includes cannot exhaust the stack.
    struct Frame {
        int unit;
        size_t edge;
    };
    for (int start = 0; start < n; ++start) {
        if (index[start] >= 0) continue;
        std::vector<Frame> frames{{start, 0}};
        index[start] = low[start] = next++;
        stack.push_back(start);
        onStack[start] = true;
        while (!frames.empty()) {
            Frame& f = frames.back();
            const int v = f.unit;
            if (f.edge < units[v].edges.size()) {
                const int w = units[v].edges[f.edge++].to;
                if (index[w] < 0) {
                    index[w] = low[w] = next++;
                    stack.push_back(w);
                    onStack[w] = true;
                    frames.push_back({w, 0});
                } else if (onStack[w]) {
                    low[v] = std::min(low[v], index[w]);
                }
                continue;
            }
            if (low[v] == index[v]) {
                std::vector<int> set;
                int w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = false;
                    set.push_back(w);
                } while (w != v);
                if (set.size() > 1) cycles.push_back(set);
            }
            frames.pop_back();
            if (!frames.empty()) low[frames.back().unit] = std::min(low[frames.back().unit], low[v]);
        }
    }
    return cycles;
}

// The edges of a shortest round from first back to itself, inside the set.
std::vector<const Edge*> ShortestRound(const std::vector<Unit>& units, const std::set<int>& inSet, int first) {
    std::map<int, std::pair<int, const Edge*>> cameBy;  // unit -> (unit before it, edge taken)
    std::queue<int> queue;
    queue.push(first);
    while (!queue.empty()) {
        const int v = queue.front();
        queue.pop();
        for (const Edge& e : units[v].edges) {
            if (!inSet.count(e.to) || cameBy.count(e.to)) continue;
            cameBy[e.to] = {v, &e};
            if (e.to == first) {
                std::vector<const Edge*> round;
                int at = first;
                do {
                    round.push_back(cameBy[at].second);
                    at = cameBy[at].first;
                } while (at != first);
                std::reverse(round.begin(), round.end());
                return round;
            }
            queue.push(e.to);
        }
    }
    return {};
}

int CheckFolder(const fs::path& folder, const std::vector<fs::path>& roots, bool verbose) {
    std::map<std::string, int> unitOf;  // key -> unit
    std::map<fs::path, int> fileUnit;
    std::vector<Unit> units;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && IsSourceFile(entry.path())) files.push_back(fs::weakly_canonical(entry.path()));
    std::sort(files.begin(), files.end());
    std::set<fs::path> headerStems;
    for (const fs::path& file : files)
        if (IsHeader(file)) headerStems.insert(fs::path(file).replace_extension());
    for (const fs::path& file : files) {
        fs::path unitFile = file;
        // A source with no header of its own that first includes a header of its own
        // folder implements that header (the templates of one registry, say).
        if (!IsHeader(file) && !headerStems.count(fs::path(file).replace_extension())) {
            auto includes = ReadIncludes(file);
            if (!includes.empty())
                if (auto first = Resolve(file, includes.front().name, {}); first && first->parent_path() == file.parent_path())
                    unitFile = *first;
        }
        fs::path rel = fs::relative(unitFile, folder);
        std::string key = (rel.parent_path() / rel.stem()).generic_string();
        auto [it, added] = unitOf.emplace(key, int(units.size()));
        if (added) units.push_back({key, {}, {}});
        units[it->second].files.push_back(file);
        fileUnit[file] = it->second;
    }
    for (int u = 0; u < int(units.size()); ++u)
        for (const fs::path& file : units[u].files)
            for (const Include& inc : ReadIncludes(file)) {
                auto target = Resolve(file, inc.name, roots);
                if (!target) continue;
                auto it = fileUnit.find(*target);
                if (it == fileUnit.end() || it->second == u) continue;
                units[u].edges.push_back({it->second, file, inc.line, inc.name});
            }

    auto cycles = FindCycles(units);
    const std::string name = folder.filename().string();
    if (cycles.empty()) {
        std::printf("%s: no include cycle (%zu units)\n", name.c_str(), units.size());
        return 0;
    }
    std::printf("%s: %zu include cycle%s\n", name.c_str(), cycles.size(), cycles.size() == 1 ? "" : "s");
    for (auto& set : cycles) {
        std::vector<std::string> names;
        for (int u : set) names.push_back(UnitName(units[u], folder));
        std::sort(names.begin(), names.end());
        std::printf("  cycle of %zu units:", set.size());
        for (const auto& n : names) std::printf(" %s", n.c_str());
        std::printf("\n");
        const std::set<int> inSet(set.begin(), set.end());
        const int first = *std::min_element(set.begin(), set.end(),
                                            [&](int a, int b) { return units[a].key < units[b].key; });
        auto print = [&](const Edge& e) {
            std::printf("    %s:%d includes \"%s\"\n", fs::relative(e.from, folder).generic_string().c_str(), e.line,
                        e.name.c_str());
        };
        if (verbose) {
            for (int u : set)
                for (const Edge& e : units[u].edges)
                    if (inSet.count(e.to)) print(e);
        } else {
            std::printf("   one round:\n");
            for (const Edge* e : ShortestRound(units, inSet, first)) print(*e);
        }
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> roots;
    std::vector<fs::path> folders;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-v") {
            verbose = true;
        } else if (arg == "-I" && i + 1 < argc) {
            roots.push_back(argv[++i]);
        } else if (arg.rfind("-I", 0) == 0 && arg.size() > 2) {
            roots.push_back(arg.substr(2));
        } else if (!arg.empty() && arg[0] != '-') {
            folders.push_back(arg);
        } else {
            folders.clear();
            break;
        }
    }
    if (folders.empty()) {
        std::fprintf(stderr, "usage: include-cycles [-v] -I ROOT [-I ROOT ...] FOLDER [FOLDER ...]\n");
        return 2;
    }
    // A root that is no folder resolves nothing, and a folder checked without its
    // includes resolved finds no cycle: both are refused before any check.
    for (const auto* paths : {&roots, &folders})
        for (const fs::path& path : *paths) {
            std::error_code ec;
            if (!fs::is_directory(path, ec)) {
                std::fprintf(stderr, "include-cycles: %s is not a folder\n", path.string().c_str());
                return 2;
            }
        }
    int status = 0;
    for (const fs::path& folder : folders)
        if (CheckFolder(fs::weakly_canonical(folder), roots, verbose)) status = 1;
    return status;
}
