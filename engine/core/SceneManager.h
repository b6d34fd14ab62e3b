#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A load in progress; routines can await it.
class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    // When false the load waits at 0.9 until it is set true again.
    bool allowSceneActivation = true;
    Event<AsyncOperation*> completed;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
};

class SceneManager {
public:
    // Loads take effect at the start of the next frame.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    // Loaded scenes in load order; the scene of objects kept across loads comes last.
    static std::vector<Scene*> LoadedScenes();
    static int SceneCount();
    // The scene holding objects kept across loads.
    static Scene* PersistentScene();

    // Names that may be loaded; with an empty list any scene file may be.
    static void SetBuildScenes(std::vector<std::string> names);
    static const std::vector<std::string>& BuildScenes();
    // Builds a scene's contents by name (false when it could not be read), and tells whether a scene
    // exists, so that a load of a missing scene fails at once and changes nothing. Installed by the
    // resources layer; without one every scene loads empty.
    using SceneReader = std::function<bool(const std::string& name)>;
    static void SetSceneReader(SceneReader reader, std::function<bool(const std::string&)> exists);

    static Event<Scene*, LoadSceneMode> sceneLoaded;
    static Event<Scene*> sceneUnloaded;
    static Event<Scene*, Scene*> activeSceneChanged;

    // Engine internals: apply loads queued until now (start of a frame); reset on shutdown.
    static void ApplyPendingLoads();
    static void Reset();
    static bool HasPendingLoads();
};

}  // namespace engine
