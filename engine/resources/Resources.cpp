/*
 * Turns a resource path and a requested type into a shared asset. Index fills a table of the files
 * below the search roots and AddBuiltIn a second table of in-memory bytes, both keyed by
 * NormalizePath. Open picks one entry, built-ins first, and reads its bytes; LoadUntyped hands
 * them to the loader registered for the type and caches the result. Scenes take the same way
 * through Open, but ReadScene builds live objects from the bytes and caches nothing. All of it
 * works on one global state without a lock, so calls must not overlap.
 */
#include "engine/resources/Resources.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Json.h"
#include "engine/resources/Template.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/resources/TextAsset.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct LoaderEntry {
    // Normalised to lower case with a dot, in order of preference. An empty list means the loader
    // reads every extension.
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const ResourceFile&)> load;
};

struct IndexEntry {
    std::string path;       // relative, without extension, in the file's own case
    std::string extension;  // lower case with its dot
    fs::path file;
    // A lower number wins: Index and Open both let the earlier root keep a path.
    size_t root = 0;  // which search root it lies below
};

// Content registered in memory. An empty extension makes it readable by every loader, since Open
// and PathsUnder then skip the extension check.
struct BuiltIn {
    std::string path;
    std::string extension;
    std::string bytes;
};

struct ResourceState {
    std::vector<std::string> roots;                        // the assets folder first
    // Each path holds at most one entry per extension, and entries stand in root order because
    // Index walks the roots in order. Open relies on this when it takes the front one.
    std::map<std::string, std::vector<IndexEntry>> index;  // by normalised path
    std::map<std::string, std::vector<BuiltIn>> builtIns;
    // The type is part of the key because one file can serve several loaders: a .json file loaded
    // as TextAsset and as Template gives two separate assets.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    // Keyed by the asset's address, which is only compared and never followed.
    std::unordered_map<const void*, std::string> pathOf;
};
ResourceState g_resources;

// Loaders are program knowledge, like component registrations: they outlive Reset.
std::unordered_map<std::type_index, LoaderEntry>& Loaders() {
    static std::unordered_map<std::type_index, LoaderEntry> loaders;
    return loaders;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string NormalizeExtension(const std::string& ext) {
    if (ext.empty()) return ext;
    // Both "JSON" and ".Json" become ".json", the form the index stores, so later comparisons can
    // be exact.
    return Lower(ext[0] == '.' ? ext : "." + ext);
}

std::string TypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so it must be released with free; a null
    // from a failed call is harmless here.
    std::free(demangled);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix. The 8 is the length of "engine::", which turns "engine::TextAsset" into "TextAsset".
    if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
    return name;
}

bool Accepts(const std::vector<std::string>& extensions, const std::string& ext) {
    return extensions.empty() || std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

void EnsureBuiltInLoaders() {
    static bool done = false;
    if (done) return;
    // Set before the registrations below, because RegisterLoader goes through AddLoader, which
    // calls this function again. Setting it afterwards would recurse without end.
    done = true;
    Resources::RegisterLoader<TextAsset>(
        {".txt", ".json", ".bytes", ".csv", ".xml", ".plist", ".md"},
        [](const ResourceFile& f) { return std::make_shared<TextAsset>(f.Name(), f.bytes); });
    Resources::RegisterLoader<Template>(
        {".json"}, [](const ResourceFile& f) { return Template::Parse(f.bytes, f.path); });
}

// Binary mode keeps the bytes as they are on disk. An empty file is a success with an empty
// string; on failure `out` is left untouched.
bool ReadWholeFile(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    out = buffer.str();
    return true;
}

// The files below one root, sorted, so that which of two files differing only in case wins does not
// depend on the file system.
std::vector<IndexEntry> ListRoot(const std::string& dir, size_t root) {
    std::vector<IndexEntry> found;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        Debug::LogWarning("Resources: the assets folder " + dir + " does not exist");
        return found;
    }
    // The error_code forms keep a failing directory from throwing. An error while advancing ends
    // the walk, and what was found up to then is still returned.
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        std::string fileName = p.filename().string();
        if (fileName.empty() || fileName[0] == '.') {
            // Without this the walk would still enter a folder such as ".git" and list the files
            // in it, whose own names have no leading dot.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        fs::path rel = p.lexically_relative(dir);
        // Only the last extension is cut off: "Map/levels.v2.json" is stored as path
        // "Map/levels.v2" with extension ".json".
        fs::path stem = rel.parent_path() / rel.stem();
        found.push_back({stem.generic_string(), Lower(rel.extension().string()), p, root});
    }
    if (ec) Debug::LogWarning("Resources: could not read all of " + dir + ": " + ec.message());
    std::sort(found.begin(), found.end(), [](const IndexEntry& a, const IndexEntry& b) {
        return a.file.generic_string() < b.file.generic_string();
    });
    return found;
}

// Rebuilds the whole table from the current roots. The cache is not touched, so an asset that is
// already loaded is still answered from there after a Refresh.
void Index() {
    g_resources.index.clear();
    for (size_t root = 0; root < g_resources.roots.size(); ++root) {
        // An empty name is the placeholder AddSearchRoot puts in when no assets folder is
        // configured.
        if (g_resources.roots[root].empty()) continue;
        for (IndexEntry& e : ListRoot(g_resources.roots[root], root)) {
            auto& list = g_resources.index[Resources::NormalizePath(e.path)];
            // Files that share a path but differ in extension live side by side. Only an equal
            // extension is a clash, and then the entry already in the list stays.
            auto same = std::find_if(list.begin(), list.end(),
                                     [&](const IndexEntry& o) { return o.extension == e.extension; });
            if (same != list.end()) {
                // A file of an earlier root wins quietly; within one root only case tells them apart.
                if (same->root == root)
                    Debug::LogWarning("Resources: " + e.file.string() +
                                      " has the path of another file but for case; it is ignored");
                continue;
            }
            list.push_back(std::move(e));
        }
    }
}

// Scenes are files of the template format: {"objects": [ ...root objects... ]}.
bool ReadScene(const std::string& name) {
    std::optional<ResourceFile> file = Resources::Open("Scenes/" + name, {".json"});
    if (!file) {
        Debug::LogError("Scene '" + name + "': there is no file Scenes/" + name + ".json");
        return false;
    }
    // Must outlive ReadFields: the builder queues pointers to nodes of this tree and reads them
    // only then.
    nlohmann::ordered_json root;
    if (!Json::Parse(file->bytes, root)) {
        Debug::LogError("Scene '" + name + "': " + file->path + " is not valid JSON");
        return false;
    }
    const nlohmann::ordered_json* objects = nullptr;
    if (root.is_object())
        if (auto it = root.find("objects"); it != root.end() && it->is_array()) objects = &*it;
    if (!objects) {
        Debug::LogError("Scene '" + name + "': " + file->path + " must be {\"objects\": [...]}");
        return false;
    }
    TemplateBuilder builder("scene '" + name + "'");
    // All root objects are made before any field is read, so a reference in the first can name an
    // object in the last. Passing false makes paths start with the root object's own name. A node
    // that cannot be made is skipped and the scene still counts as read.
    for (const auto& node : *objects) builder.Create(node, nullptr, false);
    builder.ReadFields();
    return true;
}

bool SceneExists(const std::string& name) {
    auto file = Resources::Open("Scenes/" + name, {".json"});
    return file.has_value();
}

}  // namespace

std::string ResourceFile::Name() const {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Starts over with a single root: folders added by AddSearchRoot are dropped along with the cached
// assets, while in-memory resources stay. Handing ReadScene and SceneExists to SceneManager is
// what lets scenes load by name.
void Resources::Configure(const std::string& assetsDir) {
    EnsureBuiltInLoaders();
    g_resources.cache.clear();
    g_resources.pathOf.clear();
    g_resources.roots = {assetsDir};
#ifdef SNOOPWELL_GENERATED_ASSETS_DIR
    // The generated pictures and sounds go with the source assets only: a test's own folder of
    // assets must not see them.
    std::error_code ec;
    // Compares the folders themselves and not their spelling, so a relative path to the source
    // assets matches too. With the error code, a folder that does not exist gives false and does
    // not throw.
    if (!assetsDir.empty() && fs::equivalent(assetsDir, SNOOPWELL_ASSETS_DIR, ec))
        g_resources.roots.push_back(SNOOPWELL_GENERATED_ASSETS_DIR);
#endif
    Index();
    SceneManager::SetSceneReader(ReadScene, SceneExists);
}

void Resources::Reset() {
    g_resources = ResourceState{};
}

void Resources::Refresh() {
    Index();
}

const std::string& Resources::AssetsDir() {
    static const std::string none;
    return g_resources.roots.empty() ? none : g_resources.roots.front();
}

void Resources::AddSearchRoot(const std::string& dir) {
    if (dir.empty()) {
        Debug::LogError("Resources.AddSearchRoot: the folder is empty");
        return;
    }
    // Keeps position 0 reserved for the assets folder, so AssetsDir answers "" and not the added
    // folder. A later Configure replaces the whole list, this entry included.
    if (g_resources.roots.empty()) g_resources.roots.push_back("");  // no assets folder yet
    g_resources.roots.push_back(dir);
    // Cached assets stay: they came from earlier roots, which win.
    Index();
}

const std::vector<std::string>& Resources::SearchRoots() {
    return g_resources.roots;
}

std::string Resources::NormalizePath(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        char ch = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Drops leading and doubled separators, the loop after it trailing ones:
        // "\UI\\Prefab/MainView/" becomes "ui/prefab/mainview". The result can be empty, which
        // LoadUntyped and AddBuiltIn refuse.
        if (ch == '/' && (out.empty() || out.back() == '/')) continue;
        out += ch;
    }
    while (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

void Resources::AddLoader(std::type_index type, std::vector<std::string> extensions,
                          std::function<std::shared_ptr<void>(const ResourceFile&)> loader) {
    // The stock loaders must go in first. Otherwise a caller's own loader for TextAsset would be
    // overwritten when they are registered later.
    EnsureBuiltInLoaders();
    for (auto& e : extensions) e = NormalizeExtension(e);
    Loaders()[type] = {std::move(extensions), std::move(loader)};
    // Assets already read by a replaced loader would otherwise outlive it.
    std::erase_if(g_resources.cache, [&](const auto& kv) { return kv.first.first == type; });
}

bool Resources::HasLoader(std::type_index type) {
    EnsureBuiltInLoaders();
    return Loaders().count(type) != 0;
}

std::optional<ResourceFile> Resources::Open(const std::string& path,
                                            const std::vector<std::string>& extensions) {
    std::string key = NormalizePath(path);
    std::vector<std::string> exts;
    for (const auto& e : extensions) exts.push_back(NormalizeExtension(e));
    // In-memory content hides files only when its extension fits. If none does, the search goes on
    // in the index.
    if (auto it = g_resources.builtIns.find(key); it != g_resources.builtIns.end()) {
        for (const BuiltIn& b : it->second)
            if (b.extension.empty() || Accepts(exts, b.extension))
                return ResourceFile{b.path, b.extension, "", b.bytes};
    }
    auto it = g_resources.index.find(key);
    if (it == g_resources.index.end()) return std::nullopt;
    const IndexEntry* pick = nullptr;
    if (exts.empty()) {
        pick = it->second.empty() ? nullptr : &it->second.front();
    } else {
        // The earliest root that has a file the loader reads, and in it the loader's own order of
        // preference: a later root never overrides, whatever its file's kind.
        size_t root = SIZE_MAX;
        // With loader order .png, .jpg, an "icon.jpg" in root 0 and an "icon.png" in root 1, the
        // lowest accepted root is 0, so the .jpg is taken although .png is preferred. If nothing
        // is accepted, `root` keeps its start value, no entry matches and `pick` stays null.
        for (const IndexEntry& e : it->second)
            if (Accepts(exts, e.extension)) root = std::min(root, e.root);
        for (const std::string& ext : exts) {
            for (const IndexEntry& e : it->second)
                if (e.root == root && e.extension == ext) {
                    pick = &e;
                    break;
                }
            if (pick) break;
        }
    }
    if (!pick) return std::nullopt;
    ResourceFile file{pick->path, pick->extension, pick->file.string(), ""};
    if (!ReadWholeFile(pick->file, file.bytes)) {
        Debug::LogError("Resources: could not read " + pick->file.string());
        return std::nullopt;
    }
    return file;
}

// Gives the cached asset or runs Open and the loader once. Failures are logged and not cached, so
// a later call tries again. The pointer's real type is the one behind `type`, which Load relies on
// when it casts back.
std::shared_ptr<void> Resources::LoadUntyped(std::type_index type, const std::string& path) {
    EnsureBuiltInLoaders();
    auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
        Debug::LogError("Resources.Load<" + TypeName(type) + ">: no loader reads this type ('" + path + "')");
        return nullptr;
    }
    std::string key = NormalizePath(path);
    if (key.empty()) {
        Debug::LogError("Resources.Load<" + TypeName(type) + ">: the path is empty");
        return nullptr;
    }
    // The normalised key makes "Map/Levels" and "map\levels" share one asset.
    auto cacheKey = std::make_pair(type, key);
    if (auto hit = g_resources.cache.find(cacheKey); hit != g_resources.cache.end()) return hit->second;

    const LoaderEntry& entry = loader->second;
    std::optional<ResourceFile> file = Open(key, entry.extensions);
    if (!file) {
        Debug::LogError("Resources.Load<" + TypeName(type) + ">: there is no resource '" + path + "'" +
                        (Exists(path) ? " of a kind this type reads" : ""));
        return nullptr;
    }
    std::shared_ptr<void> asset;
    // Turns a loader's std::exception into a logged null, so one bad file does not unwind the
    // caller.
    try {
        asset = entry.load(*file);
    } catch (const std::exception& e) {
        Debug::LogError("Resources.Load<" + TypeName(type) + ">: reading '" + path + "' failed: " + e.what());
        return nullptr;
    }
    if (!asset) {
        Debug::LogError("Resources.Load<" + TypeName(type) + ">: '" + path + "' could not be read");
        return nullptr;
    }
    g_resources.cache[cacheKey] = asset;
    // Records the path in the file's own case, not as the caller wrote it: a load of "map/LEVELS"
    // is remembered as "Map/levels".
    g_resources.pathOf[asset.get()] = file->path;
    return asset;
}

std::vector<std::string> Resources::PathsUnder(std::type_index type, const std::string& folder) {
    EnsureBuiltInLoaders();
    auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
        Debug::LogError("Resources.LoadAll<" + TypeName(type) + ">: no loader reads this type");
        return {};
    }
    const auto& exts = loader->second.extensions;
    std::string prefix = NormalizePath(folder);
    // The slash keeps the folder "Map" from also matching "Maps/one". An empty folder leaves the
    // prefix empty, which every key starts with.
    if (!prefix.empty()) prefix += '/';
    std::map<std::string, std::string> found;  // by key, so that a path is listed once
    for (const auto& [key, list] : g_resources.builtIns)
        if (key.rfind(prefix, 0) == 0)
            for (const BuiltIn& b : list)
                if (b.extension.empty() || Accepts(exts, b.extension)) found.emplace(key, b.path);
    for (const auto& [key, list] : g_resources.index)
        if (key.rfind(prefix, 0) == 0)
            for (const IndexEntry& e : list)
                if (Accepts(exts, e.extension)) found.emplace(key, e.path);
    std::vector<std::string> out;
    for (auto& [key, path] : found) out.push_back(path);
    return out;
}

bool Resources::Exists(const std::string& path) {
    std::string key = NormalizePath(path);
    return g_resources.builtIns.count(key) || g_resources.index.count(key);
}

void Resources::AddBuiltIn(const std::string& path, std::string bytes, const std::string& extension) {
    std::string key = NormalizePath(path);
    if (key.empty()) {
        Debug::LogError("Resources.AddBuiltIn: the path is empty");
        return;
    }
    std::string ext = NormalizeExtension(extension);
    auto& list = g_resources.builtIns[key];
    // Replaces content of the same extension only; others at this path remain. The new one goes to
    // the front, so it wins when several would suit a loader.
    std::erase_if(list, [&](const BuiltIn& b) { return b.extension == ext; });
    list.insert(list.begin(), BuiltIn{path, ext, std::move(bytes)});
    // What was read from the old content is stale now.
    std::erase_if(g_resources.cache, [&](const auto& kv) {
        if (kv.first.second != key) return false;
        // The address goes together with the cache entry, for once the asset is freed a later one
        // may get the same address and would answer to this path.
        g_resources.pathOf.erase(kv.second.get());
        return true;
    });
}

std::string Resources::PathOf(const void* asset) {
    auto it = g_resources.pathOf.find(asset);
    return it == g_resources.pathOf.end() ? "" : it->second;
}

}  // namespace engine
