/*
 * Owns each game object through a table keyed by instance id, and decides when behaviours receive
 * their hooks. An attached behaviour goes through TryAwake and Enable, waits in the start queue
 * until RunStarts, and is then reached by the update walks. Changes of activity, parent or enabled
 * state lead back to those same functions, so their flags keep the hooks paired and in order.
 * Destruction runs the hooks first, then takes the object out of the live table, and parks the
 * memory in a graveyard that RunDeferredDestroys empties. That call also closes the holes in the
 * lists, so it belongs after the walks of a frame.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

namespace engine {

// Gives each list its own entry in slots_, so one behaviour can be in all four lists at once
// without one list overwriting the place kept by another.
template <int Hook>
struct HookSlot {
    size_t& operator()(MonoBehaviour* mb) const { return mb->slots_[Hook]; }
};

namespace {

// In order of creation. Removal leaves a hole; the holes close at the end of the frame, so a walk
// stays valid while hooks destroy things.
using BehaviourList = SlotList<MonoBehaviour, HookSlot<0>>;
using UpdateList = SlotList<MonoBehaviour, HookSlot<1>>;
using LateUpdateList = SlotList<MonoBehaviour, HookSlot<2>>;
using OverlayList = SlotList<MonoBehaviour, HookSlot<3>>;

struct WorldState {
    std::unordered_map<uint64_t, std::unique_ptr<GameObject>> objects;
    BehaviourList behaviours;
    UpdateList updates;
    LateUpdateList lateUpdates;
    OverlayList overlays;
    // Behaviours enabled but not yet started. Disabling one leaves its entry here, and RunStarts
    // sorts it out.
    std::vector<Ref<MonoBehaviour>> startQueue;
    // Ids rather than pointers: an object that dies before its turn is simply not found, and an id
    // queued twice does its work once.
    std::vector<uint64_t> destroyQueue;
    // Game time at which the destroy falls due, then the id of the object.
    std::vector<std::pair<float, uint64_t>> timedDestroy;
    // Number of DeferAwake scopes alive. Behaviours that would wake while it is above zero are put
    // in deferred instead.
    int deferDepth = 0;
    std::vector<Ref<Component>> deferred;
    // Destroyed objects are unreachable at once but freed at the end of the frame, so a hook that
    // destroys its own object does not pull the memory from under itself.
    std::vector<std::unique_ptr<Object>> graveyard;
};
// Never destroyed: objects still alive when the program exits (a test or tool that leaves early) must not
// be taken down by static destructors, after the registries their destructors leave are gone.
WorldState& g_world = *new WorldState;

// Names an object for the log. A component reads as its object's name with its type in brackets,
// such as "Door (Hinge)", and typeid stands in when TypeName gives null or an empty text.
std::string Describe(const Object* who) {
    if (!who) return "?";
    if (auto* c = dynamic_cast<const Component*>(who)) {
        const char* type = c->TypeName();
        std::string t = (type && *type) ? type : typeid(*c).name();
        return (c->gameObject() ? c->gameObject()->name : std::string("?")) + " (" + t + ")";
    }
    return who->name;
}

// Preorder list of an object and its descendants, as handles that survive hooks destroying things.
void CollectSubtree(GameObject* go, std::vector<Ref<GameObject>>& out, bool skipInactiveChildren) {
    out.emplace_back(go);
    Transform* t = go->transform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        // Leaving out an inactive child drops its whole branch. Everything below it is inactive
        // whatever happens to the root, so its state cannot change. The root itself is not tested.
        if (skipInactiveChildren && !child->ActiveSelf()) continue;
        CollectSubtree(child, out, skipInactiveChildren);
    }
}

// A snapshot, because the hooks called from it may add or remove components and so change the list
// being read.
std::vector<Ref<MonoBehaviour>> BehaviourRefs(GameObject* go) {
    std::vector<Ref<MonoBehaviour>> out;
    for (Component* c : go->Components())
        if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) out.emplace_back(mb);
    return out;
}

// Leaves the live table at once: every Ref to it reads null from here on.
void Kill(Object* o) {
    if (o) World::Forget(o);
}

}  // namespace

// Roots share the slot that siblings use. An object is either in a parent's list of children or in
// a scene's list of roots, so one number is enough.
size_t& RootSlot::operator()(GameObject* go) const {
    return SiblingSlot()(go->transform());
}

void World::Forget(Object* o) {
    o->destroying_ = true;
    ObjectDB::Unregister(o);
}

void World::LogHookFailure(const Object* who, const char* hook, const char* what) {
    Debug::LogError(std::string(hook) + " of " + Describe(who) + " failed" +
                    (what ? std::string(": ") + what : ""));
}

World::DeferAwake::DeferAwake() {
    ++g_world.deferDepth;
}

// Just the outermost scope releases the waiting behaviours: with two nested scopes the first exit
// takes the depth from 2 to 1 and returns, the second reaches 0 and wakes them. The list is moved
// out first, since an Awake may open a new scope and add to it. Behaviours destroyed in the
// meantime read null and are passed over.
World::DeferAwake::~DeferAwake() {
    if (--g_world.deferDepth > 0) return;
    auto pending = std::move(g_world.deferred);
    g_world.deferred.clear();
    for (auto& ref : pending)
        if (auto* mb = dynamic_cast<MonoBehaviour*>(ref.Get())) TryAwake(mb);
}

void World::Register(MonoBehaviour* mb) {
    g_world.behaviours.PushBack(mb);
    if (mb->hooks_ & kHookUpdate) g_world.updates.PushBack(mb);
    if (mb->hooks_ & kHookLateUpdate) g_world.lateUpdates.PushBack(mb);
    if (mb->hooks_ & kHookOverlayDraw) g_world.overlays.PushBack(mb);
}

// Remove is called on all four lists whatever hooks_ says, so it has to accept a behaviour that
// was never put in that list.
void World::Unregister(MonoBehaviour* mb) {
    g_world.behaviours.Remove(mb);
    g_world.updates.Remove(mb);
    g_world.lateUpdates.Remove(mb);
    g_world.overlays.Remove(mb);
}

// Brings a behaviour as far as its state allows: Awake once, then OnEnable if it is enabled. On an
// inactive object it does nothing, and Propagate calls it again when the object becomes active.
void World::TryAwake(MonoBehaviour* mb) {
    if (mb->IsDestroying() || !mb->gameObject()->ActiveInHierarchy()) return;
    Ref<MonoBehaviour> ref(mb);
    if (!mb->awoken_) {
        // Set before the hook, so that an Awake which toggles its own object does not come back
        // here and run a second time. It stays set if Awake throws, and enabling then goes on.
        mb->awoken_ = true;
        SafeCall(mb, "Awake", [mb] { mb->Awake(); });
        // Awake may have destroyed its own object, after which the behaviour must not be enabled.
        if (!ref || mb->IsDestroying()) return;
    }
    // Both conditions are read again because Awake may have disabled the behaviour or deactivated
    // the object.
    if (mb->Enabled() && mb->gameObject()->ActiveInHierarchy()) Enable(mb);
}

// enableCalled_ pairs the hooks: OnEnable does not run twice without an OnDisable between. A
// behaviour that has not been through Awake is refused.
void World::Enable(MonoBehaviour* mb) {
    if (mb->enableCalled_ || !mb->awoken_) return;
    mb->enableCalled_ = true;
    // The flag keeps a behaviour that is switched off and on before its Start from being queued
    // twice. Once started it is not queued again.
    if (!mb->started_ && !mb->inStartQueue_) {
        mb->inStartQueue_ = true;
        g_world.startQueue.emplace_back(mb);
    }
    SafeCall(mb, "OnEnable", [mb] { mb->OnEnable(); });
}

// Without an earlier OnEnable there is nothing to undo, so callers may use this on a behaviour in
// any state.
void World::Disable(MonoBehaviour* mb) {
    if (!mb->enableCalled_) return;
    mb->enableCalled_ = false;
    SafeCall(mb, "OnDisable", [mb] { mb->OnDisable(); });
}

// Returns a borrowed pointer; the object table keeps ownership. With a parent the new object joins
// the parent's scene, otherwise it becomes a root of the active scene. When there is no active
// scene it belongs to none.
GameObject* World::CreateGameObject(const std::string& name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(name));
    GameObject* go = owned.get();
    g_world.objects.emplace(go->GetInstanceID(), std::move(owned));
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go;
    go->transform_ = t.get();
    // The transform goes in first and so sits at index 0, which ReplaceTransform relies on.
    go->components_.push_back(std::move(t));
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    go->scene_ = scene;
    if (parent) {
        parent->children_.PushBack(go->transform_);
        go->transform_->parent_ = parent;
    } else if (scene) {
        scene->roots_.PushBack(go);
    }
    return go;
}

// Takes ownership of the component. A behaviour is listed at once, but its Awake runs before this
// returns just when no DeferAwake is alive and the object is active.
void World::AttachComponent(GameObject* go, std::unique_ptr<Component> c) {
    if (!go || !c) return;
    Component* raw = c.get();
    raw->gameObject_ = go;
    if (dynamic_cast<Transform*>(raw)) {
        Debug::LogError("An object has one transform; use GameObject::NewWith to choose its kind");
        // The refused transform goes to the graveyard instead of being freed here, so a raw
        // pointer the caller still holds stays valid until the graveyard is emptied.
        Kill(raw);
        g_world.graveyard.push_back(std::move(c));
        return;
    }
    go->components_.push_back(std::move(c));
    auto* mb = dynamic_cast<MonoBehaviour*>(raw);
    if (!mb) return;
    Register(mb);
    if (g_world.deferDepth > 0)
        g_world.deferred.emplace_back(mb);
    else
        TryAwake(mb);
}

// Carries a change of activity down the tree. The subtree and each object's behaviours are held as
// Refs, because any hook on the way may destroy what comes later.
void World::Propagate(GameObject* root, bool nowActive) {
    std::vector<Ref<GameObject>> subtree;
    CollectSubtree(root, subtree, true);
    for (auto& goRef : subtree) {
        GameObject* go = goRef.Get();
        // An earlier hook may have switched this object back. Its hooks then ran from that nested
        // call, and running them here would contradict its present state.
        if (!go || go->IsDestroying() || go->ActiveInHierarchy() != nowActive) continue;
        for (auto& mbRef : BehaviourRefs(go)) {
            MonoBehaviour* mb = mbRef.Get();
            if (!mb || mb->IsDestroying()) continue;
            if (nowActive) {
                // Just behaviours still waiting for Awake are put off; those already awake are
                // enabled at once even inside a DeferAwake scope.
                if (g_world.deferDepth > 0 && !mb->awoken_)
                    g_world.deferred.emplace_back(mb);
                else
                    TryAwake(mb);
            } else {
                // OnDisable runs while the routines still exist; they are stopped after it.
                Disable(mb);
                Routines::StopOwnedBy(mb->GetInstanceID());
            }
        }
    }
}

// Hooks depend on activity in the hierarchy, not on the object's own flag. Under an inactive
// parent, turning a child on gives false before and false after, so the flag is stored and no hook
// runs.
void World::SetActive(GameObject* go, bool active) {
    if (!go || go->activeSelf_ == active) return;
    bool was = go->ActiveInHierarchy();
    go->activeSelf_ = active;
    bool now = go->ActiveInHierarchy();
    if (was != now) Propagate(go, now);
}

void World::SetEnabled(Component* c, bool enabled) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b || b->enabled_ == enabled) return;
    b->enabled_ = enabled;
    // Told of the change even on an inactive object. The lifecycle hooks below need the object to
    // be active.
    b->OnEnabledChanged(enabled);
    auto* mb = dynamic_cast<MonoBehaviour*>(b);
    if (!mb || mb->IsDestroying() || !mb->gameObject()->ActiveInHierarchy()) return;
    if (enabled) {
        // A behaviour that was disabled from the start may not have had its Awake yet, and Enable
        // refuses it until then.
        if (!mb->awoken_)
            TryAwake(mb);
        else
            Enable(mb);
    } else {
        // Routines keep running here, unlike when the object is deactivated: Propagate stops them,
        // this does not.
        Disable(mb);
    }
}

// Changes just the scene pointers. The caller keeps the scenes' root lists in step.
void World::SetSceneRecursive(GameObject* go, Scene* scene) {
    go->scene_ = scene;
    for (Transform* child : go->transform_->children_.Items()) SetSceneRecursive(child->gameObject(), scene);
}

// Leaves scene_ as it was, so the caller has to set the new scene or bury the object.
void World::DetachFromParentOrScene(GameObject* go) {
    Transform* t = go->transform_;
    if (t->parent_) {
        t->parent_->children_.Remove(t);
        t->parent_ = nullptr;
    } else if (go->scene_) {
        go->scene_->roots_.Remove(go);
    }
}

void World::SetParent(Transform* child, Transform* parent, bool worldPositionStays) {
    if (!child || child->parent_ == parent) return;
    // Walks up from the new parent. Meeting the child on the way would close a loop, and every
    // walk up or down the tree would then never end.
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == child) {
            Debug::LogError("Cannot make " + child->gameObject()->name + " a child of its own descendant");
            return;
        }
    }
    GameObject* go = child->gameObject();
    // World values and activity are read before detaching, because they depend on the old parent.
    Vector3 worldPos = child->Position();
    Quaternion worldRot = child->Rotation();
    Vector3 worldScale = child->LossyScale();
    bool wasActive = go->ActiveInHierarchy();
    Scene* scene = go->scene_;

    DetachFromParentOrScene(go);
    if (parent) {
        parent->children_.PushBack(child);
        child->parent_ = parent;
        SetSceneRecursive(go, parent->gameObject()->scene_);
    } else {
        // An object that loses its parent stays in the scene it was in; the active scene is used
        // just when it had none.
        if (!scene) scene = SceneManager::GetActiveScene();
        scene->roots_.PushBack(go);
        SetSceneRecursive(go, scene);
    }
    // Works out new local values that give the old world placement. Without this the local values
    // stay as they are and the object moves along with its new parent.
    if (worldPositionStays) {
        if (parent) {
            child->localPosition_ = parent->InverseTransformPoint(worldPos);
            child->localRotation_ = (parent->Rotation().Inverse() * worldRot).Normalized();
            Vector3 ps = parent->LossyScale();
            // A world scale of 6 under a parent scale of 2 gives a local scale of 3. On an axis
            // where the parent's scale is 0 no local value could restore it, so the world value is
            // kept.
            auto div = [](float a, float b) { return b != 0 ? a / b : a; };
            child->localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            child->localPosition_ = worldPos;
            child->localRotation_ = worldRot;
            child->localScale_ = worldScale;
        }
        child->OnLocalChanged();
    }
    child->OnParentChanged();
    // The new parent may be active where the old one was not, or the reverse. This comes last so
    // that hooks see the finished placement.
    bool nowActive = go->ActiveInHierarchy();
    if (wasActive != nowActive) Propagate(go, nowActive);
}

// Children follow their root, so just roots are accepted. No hooks run.
void World::MoveToScene(GameObject* root, Scene* scene) {
    if (!root || !scene || root->scene_ == scene) return;
    if (root->transform_->parent_) {
        Debug::LogWarning("Only root objects move between scenes: " + root->name);
        return;
    }
    DetachFromParentOrScene(root);
    scene->roots_.PushBack(root);
    SetSceneRecursive(root, scene);
}

// Swaps the transform of a live object for another kind, keeping its values, children and place
// among its siblings. The replacement must not be null.
void World::ReplaceTransform(GameObject* go, std::unique_ptr<Transform> replacement) {
    Transform* old = go->transform_;
    Transform* t = replacement.get();
    t->gameObject_ = go;
    t->CopyFrom(*old);
    t->parent_ = old->parent_;
    // The children keep their positions; only their parent changes.
    t->children_ = old->children_;
    // Emptied so that the old transform no longer lists children that now belong to the new one.
    old->children_ = {};
    // Raw includes the holes left by removed children, hence the null check.
    for (Transform* c : t->children_.Raw())
        if (c) c->parent_ = t;
    if (t->parent_)
        t->parent_->children_.Replace(old, t);
    else
        t->siblingSlot_ = old->siblingSlot_;  // a root keeps its place among the scene's roots
    std::unique_ptr<Component> oldOwned = std::move(go->components_[0]);
    go->components_[0] = std::move(replacement);
    go->transform_ = t;
    Kill(oldOwned.get());
    g_world.graveyard.push_back(std::move(oldOwned));
}

// Just queues the id; the object stays alive and keeps its hooks until RunDeferredDestroys. At
// game time 10 a delay of 2.5 falls due at 12.5, while a delay of zero or less goes straight into
// the queue for the next pass.
void World::Destroy(Object* obj, float delay) {
    if (!obj || obj->IsDestroying()) return;
    if (delay > 0)
        g_world.timedDestroy.emplace_back(Time::GameTime() + delay, obj->GetInstanceID());
    else
        g_world.destroyQueue.push_back(obj->GetInstanceID());
}

// Runs no hooks; DestroyImmediate has called them before it gets here. The caller must have
// detached the object from its parent or scene.
void World::Bury(GameObject* go) {
    // Children first; each leaves the live table at once and is freed at the end of the frame.
    auto& children = go->transform_->children_;
    while (!children.Empty()) {
        Transform* last = children.Items().back();
        children.Remove(last);
        last->parent_ = nullptr;
        Bury(last->gameObject());
    }
    for (auto& c : go->components_) {
        if (auto* mb = dynamic_cast<MonoBehaviour*>(c.get())) Unregister(mb);
        Kill(c.get());
    }
    Kill(go);
    auto it = g_world.objects.find(go->GetInstanceID());
    if (it == g_world.objects.end()) return;
    std::unique_ptr<GameObject> owned = std::move(it->second);
    g_world.objects.erase(it);
    // Components go first so that the live table forgets them now, not when the grave is emptied.
    for (auto& c : owned->components_) g_world.graveyard.push_back(std::move(c));
    owned->components_.clear();
    // The transform now lies in the graveyard on its own and may be freed before the object.
    owned->transform_ = nullptr;
    g_world.graveyard.push_back(std::move(owned));
}

void World::DestroyImmediate(Object* obj) {
    if (!obj || obj->IsDestroying()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        std::vector<Ref<GameObject>> subtree;
        CollectSubtree(go, subtree, false);
        // The whole subtree is marked before the first hook runs, so a hook that destroys one of
        // these objects again is ignored.
        for (auto& r : subtree) r->destroying_ = true;
        // Every OnDisable in the subtree runs before the first OnDestroy, so no OnDestroy meets a
        // behaviour there that is still enabled.
        for (auto& r : subtree) {
            if (!r) continue;
            for (auto& mbRef : BehaviourRefs(r.Get()))
                if (mbRef) Disable(mbRef.Get());
        }
        for (auto& r : subtree) {
            if (!r) continue;
            for (auto& mbRef : BehaviourRefs(r.Get())) {
                MonoBehaviour* mb = mbRef.Get();
                if (!mb) continue;
                Routines::StopOwnedBy(mb->GetInstanceID());
                // A behaviour whose object was never active had no Awake, and so gets no OnDestroy
                // either.
                if (mb->awoken_) SafeCall(mb, "OnDestroy", [mb] { mb->OnDestroy(); });
            }
        }
        // A hook may have destroyed the parent at once, which buried this object along with it.
        if (!ObjectDB::IsAlive(go->GetInstanceID())) return;
        DetachFromParentOrScene(go);
        Bury(go);
        return;
    }
    auto* c = dynamic_cast<Component*>(obj);
    if (!c) return;
    if (dynamic_cast<Transform*>(c) && c->gameObject() && c->gameObject()->transform() == c) {
        Debug::LogError("Destroying the transform of " + c->gameObject()->name +
                        " is not allowed; destroy the object instead");
        return;
    }
    c->destroying_ = true;
    Ref<Component> ref(c);
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) {
        Disable(mb);
        Routines::StopOwnedBy(mb->GetInstanceID());
        if (mb->awoken_) SafeCall(mb, "OnDestroy", [mb] { mb->OnDestroy(); });
        // The hook may have destroyed the whole object, which has already unlisted and buried this
        // component.
        if (!ref) return;
        Unregister(mb);
    }
    GameObject* go = c->gameObject();
    auto& comps = go->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if (it->get() == c) {
            Kill(c);
            g_world.graveyard.push_back(std::move(*it));
            comps.erase(it);
            break;
        }
    }
}

// Takes the queue as it stands. A behaviour enabled by one of these Start hooks lands in the new
// queue and waits for the next call, and until then RunUpdates passes it over.
void World::RunStarts() {
    auto queue = std::move(g_world.startQueue);
    g_world.startQueue.clear();
    for (auto& ref : queue) {
        MonoBehaviour* mb = ref.Get();
        if (!mb) continue;
        // Cleared before the checks below, otherwise a behaviour skipped here could never be
        // queued again.
        mb->inStartQueue_ = false;
        if (mb->started_ || mb->IsDestroying()) continue;
        // A behaviour disabled since it was queued is queued again when it is next enabled.
        if (!mb->enableCalled_) continue;
        mb->started_ = true;
        SafeCall(mb, "Start", [mb] { mb->Start(); });
    }
}

namespace {
// Visits what was in the list when the walk began; holes (removed during the walk) are skipped by
// index, since the list only grows or gains holes until the frame ends.
template <class List, class Fn>
void Walk(const List& list, bool startedOnly, Fn&& fn) {
    const auto& items = list.Raw();
    const size_t n = items.size();
    // The second bound matters if the list gets shorter during the walk, as it can when a hook
    // leads to Compact.
    for (size_t i = 0; i < n && i < items.size(); ++i) {
        MonoBehaviour* mb = items[i];
        if (!mb || (startedOnly && !mb->IsStarted()) || !mb->IsEnabledAndCalled() || mb->IsDestroying())
            continue;
        fn(mb);
    }
}
}  // namespace

void World::RunUpdates() {
    Walk(g_world.updates, true, [](MonoBehaviour* mb) { SafeCall(mb, "Update", [mb] { mb->Update(); }); });
}

void World::RunLateUpdates() {
    Walk(g_world.lateUpdates, true,
         [](MonoBehaviour* mb) { SafeCall(mb, "LateUpdate", [mb] { mb->LateUpdate(); }); });
}

// The function is called without SafeCall, so an exception ends the walk and reaches the caller.
// Behaviours that have not started are included.
void World::ForEachActiveBehaviour(const std::function<void(MonoBehaviour*)>& fn) {
    Walk(g_world.behaviours, false, fn);
}

// Does not wait for Start: a behaviour can draw as soon as it is enabled.
void World::OverlayDraw(void* context) {
    Walk(g_world.overlays, false, [context](MonoBehaviour* mb) {
        SafeCall(mb, "OnOverlayDraw", [mb, context] { mb->OnOverlayDraw(context); });
    });
}

void World::RunDeferredDestroys() {
    float now = Time::GameTime();
    // The index moves on just when nothing was erased, since erasing shifts the next entry into
    // the same place.
    for (size_t i = 0; i < g_world.timedDestroy.size();) {
        if (g_world.timedDestroy[i].first <= now) {
            g_world.destroyQueue.push_back(g_world.timedDestroy[i].second);
            g_world.timedDestroy.erase(g_world.timedDestroy.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Hooks run by a destroy may ask for more destroys; those go in the same pass.
    while (!g_world.destroyQueue.empty()) {
        auto queue = std::move(g_world.destroyQueue);
        g_world.destroyQueue.clear();
        for (uint64_t id : queue)
            if (Object* o = ObjectDB::Find(id)) DestroyImmediate(o);
    }
    // Closing the holes moves entries to new positions, so this must not happen while one of the
    // lists is being walked.
    g_world.behaviours.Compact();
    g_world.updates.Compact();
    g_world.lateUpdates.Compact();
    g_world.overlays.Compact();
    // Freeing may run destructors that free more; drain until empty.
    while (!g_world.graveyard.empty()) {
        auto grave = std::move(g_world.graveyard);
        g_world.graveyard.clear();
    }
}

size_t World::ObjectCount() {
    return g_world.objects.size();
}

void World::DestroyAll() {
    for (Scene* s : SceneManager::LoadedScenes()) {
        // Copied first, because destroying a root takes it out of the scene's own list.
        std::vector<Ref<GameObject>> roots;
        for (GameObject* r : s->GetRootGameObjects()) roots.emplace_back(r);
        for (auto& r : roots)
            if (r) DestroyImmediate(r.Get());
    }
    // Objects made by OnDestroy hooks during the sweep, or outside any scene.
    while (!g_world.objects.empty()) {
        // Buried without hooks, so nothing new can be created and the loop comes to an end. Any
        // entry may come first, even a child, so it is detached before its parent can be buried
        // with it.
        GameObject* go = g_world.objects.begin()->second.get();
        DetachFromParentOrScene(go);
        Bury(go);
    }
    // The ids left here belong to objects that are gone. The last call then just closes the holes
    // and frees the graveyard.
    g_world.destroyQueue.clear();
    g_world.timedDestroy.clear();
    RunDeferredDestroys();
}

void World::Reset() {
    DestroyAll();
    // Also clears what DestroyAll leaves behind, such as the start queue and the deferred list.
    g_world = WorldState{};
}

}  // namespace engine
