#pragma once
// Built-in resources by path: "UI/Prefab/MainView" without extension, looked up case-insensitively
// below the assets folder and then below further search roots (the build's generated pictures and
// sounds). The requested type chooses the loader and so the file:
//
//     auto text = Resources::Load<TextAsset>("Map/levels");          // assets/Map/levels.json
//     auto view = Resources::Load<Template>("UI/Prefab/MainView");
//
// Loaders are registered per type with the extensions they read; loaded assets are cached per type and
// path until Engine::Shutdown. Missing or unreadable resources are logged and answered with null.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

// What a loader is given: the bytes of one file (or of an in-memory resource).
struct ResourceFile {
    std::string path;       // the resource path, in the case of the file: "Map/levels"
    std::string extension;  // lower case with its dot (".json"); "" for an in-memory resource
    std::string filePath;   // the file on disk; "" for an in-memory resource
    std::string bytes;
    // The last part of the path ("levels"), the name assets take.
    std::string Name() const;
};

class Resources {
public:
    // Points the lookups at the assets folder and lets scenes load from it. The source tree's own
    // assets folder brings the build's generated assets (SNOOPWELL_GENERATED_ASSETS_DIR) as a second
    // root; any other folder stands alone.
    static void Configure(const std::string& assetsDir);
    // Another folder searched after those before it: a file of the same path and extension in an
    // earlier root wins. Indexes again.
    static void AddSearchRoot(const std::string& dir);
    // The assets folder first, then the added roots.
    static const std::vector<std::string>& SearchRoots();
    // Drops the caches, the index and in-memory resources; loaders stay registered.
    static void Reset();
    // Indexes the assets folder again (files written after Configure).
    static void Refresh();
    static const std::string& AssetsDir();

    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const ResourceFile&)>;

    // Extensions are matched case-insensitively, in the order given when a path has several files.
    // Registering a type again replaces its loader.
    template <class T>
    static void RegisterLoader(std::initializer_list<std::string> extensions, Loader<T> loader) {
        AddLoader(std::type_index(typeid(T)), std::vector<std::string>(extensions),
                  [loader = std::move(loader)](const ResourceFile& f) -> std::shared_ptr<void> {
                      return loader(f);
                  });
    }
    static bool HasLoader(std::type_index type);

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadUntyped(std::type_index(typeid(T)), path));
    }
    static std::shared_ptr<void> LoadUntyped(std::type_index type, const std::string& path);

    // Every resource of the type below a folder ("" for all), in path order.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        for (const std::string& path : PathsUnder(std::type_index(typeid(T)), folder))
            if (auto asset = Load<T>(path)) out.push_back(std::move(asset));
        return out;
    }
    static std::vector<std::string> PathsUnder(std::type_index type, const std::string& folder);

    // True when some file or in-memory resource has the path, whatever its kind.
    static bool Exists(const std::string& path);

    // An in-memory resource, found before files of the same path. With an extension (".json") only the
    // loaders of that extension read it; without one every loader may. Dropped by Reset.
    static void AddBuiltIn(const std::string& path, std::string bytes, const std::string& extension = "");

    // The bytes of the file at a path with one of the extensions (any when the list is empty); nullopt
    // when there is none (not logged) or it cannot be read (logged).
    static std::optional<ResourceFile> Open(const std::string& path,
                                            const std::vector<std::string>& extensions);

    // The path a cached asset was loaded from; "" for an asset Resources did not load.
    static std::string PathOf(const void* asset);

    // The lookup key of a path: lower case, '/' separated, without leading or trailing '/'.
    static std::string NormalizePath(const std::string& path);

private:
    static void AddLoader(std::type_index type, std::vector<std::string> extensions,
                          std::function<std::shared_ptr<void>(const ResourceFile&)> loader);
};

}  // namespace engine
