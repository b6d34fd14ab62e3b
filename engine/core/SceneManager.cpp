/*
 * Queues scene loads and unloads by name and carries them out when ApplyPendingLoads runs. A load
 * is checked against the build list and the installed exists callback before it is queued, while
 * an unload is looked up only when it is applied. The caller and the queue share one
 * AsyncOperation, which is marked done after the scene has changed and the scene events have been
 * raised. Scenes, queue, callbacks and active pointer sit in one file-level state that Reset
 * empties.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <deque>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Event<Scene*, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene*> SceneManager::sceneUnloaded;
Event<Scene*, Scene*> SceneManager::activeSceneChanged;

namespace {
struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    bool unload = false;
    std::shared_ptr<AsyncOperation> op;
};

struct SceneState {
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> persistent;
    // Not owning: points into loaded, and is null until a load or the first GetActiveScene call.
    Scene* active = nullptr;
    std::vector<std::unique_ptr<Scene>> unloaded;  // freed on reset: handlers may keep the pointer
    std::deque<PendingLoad> pending;
    std::vector<std::string> buildScenes;
    SceneManager::SceneReader reader;
    std::function<bool(const std::string&)> exists;
    // Incremented before use, so the first scene gets 1. Reset leaves it alone, so handles are not
    // repeated after a reset.
    int nextHandle = 0;
    bool initialized = false;
};
SceneState g_scenes;

// Each Scene has its own heap allocation, so the returned pointer survives growth of the vector.
// The caller still has to set name_, handle_ and loaded_.
Scene* NewScene(const std::string& name) {
    auto s = std::make_unique<Scene>();
    Scene* raw = s.get();
    g_scenes.loaded.push_back(std::move(s));
    return raw;
}

void EnsureInitialized();

}  // namespace

namespace {
void EnsureInitialized() {
    if (g_scenes.initialized) return;
    g_scenes.initialized = true;
    g_scenes.persistent = std::make_unique<Scene>();
}
}  // namespace

Scene* SceneManager::PersistentScene() {
    EnsureInitialized();
    Scene* p = g_scenes.persistent.get();
    // The fields are filled in here because EnsureInitialized is a free function without access to
    // Scene's private members. A name already set means this was done.
    if (p->name_.empty()) {
        p->name_ = "DontDestroyOnLoad";
        p->handle_ = -1;
        p->loaded_ = true;
    }
    return p;
}

Scene* SceneManager::GetActiveScene() {
    EnsureInitialized();
    if (!g_scenes.active) {
        // There is always an active scene, as in the runtime; before any load it is an empty one.
        Scene* s = NewScene("Untitled");
        s->name_ = "Untitled";
        s->handle_ = ++g_scenes.nextHandle;
        s->loaded_ = true;
        // Set directly, so activeSceneChanged is not raised for the placeholder. It is an ordinary
        // entry in loaded: it counts in SceneCount and goes with the next Single load.
        g_scenes.active = s;
    }
    return g_scenes.active;
}

// Refuses null, a scene that is not loaded, and the persistent scene. Choosing the scene that is
// already active succeeds without raising the event.
bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene == g_scenes.persistent.get()) return false;
    Scene* old = g_scenes.active;
    g_scenes.active = scene;
    if (old != scene) activeSceneChanged.Invoke(old, scene);
    return true;
}

// With several scenes of one name the earliest loaded wins. The persistent scene is not in loaded,
// so it is not found here.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : g_scenes.loaded)
        if (s->name_ == name) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    EnsureInitialized();
    std::vector<Scene*> out;
    for (auto& s : g_scenes.loaded) out.push_back(s.get());
    out.push_back(PersistentScene());
    return out;
}

int SceneManager::SceneCount() {
    return static_cast<int>(g_scenes.loaded.size());
}

void SceneManager::SetBuildScenes(std::vector<std::string> names) {
    g_scenes.buildScenes = std::move(names);
}

const std::vector<std::string>& SceneManager::BuildScenes() {
    return g_scenes.buildScenes;
}

void SceneManager::SetSceneReader(SceneReader reader, std::function<bool(const std::string&)> exists) {
    g_scenes.reader = std::move(reader);
    g_scenes.exists = std::move(exists);
}

namespace {
bool Known(const std::string& name) {
    const auto& list = g_scenes.buildScenes;
    return list.empty() || std::find(list.begin(), list.end(), name) != list.end();
}
}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!Known(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the scene list");
        return nullptr;
    }
    if (g_scenes.exists && !g_scenes.exists(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded: there is no such scene file");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    g_scenes.pending.push_back({name, mode, false, op});
    return op;
}

// Drops the operation, so nothing outside can hold this load back or learn of a refusal other than
// through the log.
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    LoadSceneAsync(name, mode);
}

// The name is not checked here, so an additive load of "B" followed by an unload of "B" works
// within one batch.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    g_scenes.pending.push_back({name, LoadSceneMode::Additive, true, op});
    return op;
}

bool SceneManager::HasPendingLoads() {
    return !g_scenes.pending.empty();
}

void SceneManager::ApplyPendingLoads() {
    EnsureInitialized();
    std::deque<PendingLoad> batch;
    // The queue is emptied before any handler runs. A handler that asks for another load then
    // appends to pending without touching the deque being walked, and that load waits for the next
    // call.
    std::swap(batch, g_scenes.pending);
    std::deque<PendingLoad> held;
    for (auto& load : batch) {
        auto& op = load.op;
        // Tested before the unload branch, so unloads can be held back too. Later requests in the
        // batch do not wait for a held one.
        if (!op->allowSceneActivation) {
            op->progress_ = 0.9f;
            held.push_back(std::move(load));
            continue;
        }
        if (load.unload) {
            auto it = std::find_if(g_scenes.loaded.begin(), g_scenes.loaded.end(),
                                   [&](auto& s) { return s->name_ == load.name; });
            // The last scene is never unloaded, which guarantees that loaded.front() below exists.
            if (it == g_scenes.loaded.end() || g_scenes.loaded.size() == 1) {
                Debug::LogError("Cannot unload scene '" + load.name + "'");
            } else {
                Scene* s = it->get();
                // Copied as Refs because destruction can change the live list; a root that died
                // along with an earlier one reads as null and is skipped.
                std::vector<Ref<GameObject>> roots(s->GetRootGameObjects().begin(),
                                                   s->GetRootGameObjects().end());
                for (auto& r : roots)
                    if (r) World::DestroyImmediate(r.Get());
                s->loaded_ = false;
                // Ownership moves before the erase, so s stays valid for the handlers. The erase
                // must come before front() is read, or the leaving scene could be chosen as the
                // new active one.
                g_scenes.unloaded.push_back(std::move(*it));
                g_scenes.loaded.erase(it);
                if (g_scenes.active == s) SetActiveScene(g_scenes.loaded.front().get());
                sceneUnloaded.Invoke(s);
            }
            // Reached after a refused unload as well, so whoever waits on the operation is
            // released.
            op->progress_ = 1.0f;
            op->done_ = true;
            op->completed.Invoke(op.get());
            continue;
        }
        if (load.mode == LoadSceneMode::Single) {
            // Everything but the objects kept across loads goes.
            auto old = std::move(g_scenes.loaded);
            g_scenes.loaded.clear();
            g_scenes.active = nullptr;
            for (auto& s : old) {
                std::vector<Ref<GameObject>> roots(s->GetRootGameObjects().begin(),
                                                   s->GetRootGameObjects().end());
                for (auto& r : roots)
                    if (r) World::DestroyImmediate(r.Get());
                s->loaded_ = false;
                // Must come before the move below, which leaves s empty.
                sceneUnloaded.Invoke(s.get());
                g_scenes.unloaded.push_back(std::move(s));
            }
        }
        Scene* scene = NewScene(load.name);
        scene->name_ = load.name;
        scene->handle_ = ++g_scenes.nextHandle;
        Scene* previousActive = g_scenes.active;
        // Objects the scene file makes land in the new scene.
        g_scenes.active = scene;
        bool ok = true;
        {
            World::DeferAwake defer;
            if (g_scenes.reader) ok = g_scenes.reader(load.name);
        }
        // A failed read is not rolled back: a Single load has already removed the old scenes, so
        // the new one stays, is marked loaded and gets its events.
        if (!ok) Debug::LogError("Scene '" + load.name + "' could not be read; it stays empty");
        scene->loaded_ = true;
        if (load.mode == LoadSceneMode::Single) {
            // Marked before the events, so their handlers read a TimeSinceLevelLoad of 0. Additive
            // loads do not restart it.
            Time::MarkLevelLoad();
            activeSceneChanged.Invoke(previousActive, scene);
        } else if (previousActive) {
            // Hands the active role back without raising activeSceneChanged. If nothing was active
            // before, the additive scene keeps it.
            g_scenes.active = previousActive;
        }
        sceneLoaded.Invoke(scene, load.mode);
        op->progress_ = 1.0f;
        op->done_ = true;
        op->completed.Invoke(op.get());
    }
    // Loads asked for while applying, then those still held back, wait for the next frame.
    for (auto& h : held) g_scenes.pending.push_back(std::move(h));
}

// Frees the Scene objects but does not destroy the game objects they list. Every Scene pointer
// handed out earlier dangles afterwards, and the reader, build list and event handlers must be
// installed again.
void SceneManager::Reset() {
    g_scenes.pending.clear();
    g_scenes.loaded.clear();
    g_scenes.unloaded.clear();
    g_scenes.persistent.reset();
    g_scenes.active = nullptr;
    g_scenes.buildScenes.clear();
    g_scenes.reader = nullptr;
    g_scenes.exists = nullptr;
    g_scenes.initialized = false;
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
    activeSceneChanged.Clear();
}

}  // namespace engine
