#pragma once
// Makes live objects from template JSON (see Template.h) in two passes: every object and component
// first, then all their fields, so that a reference anywhere in the tree finds its target. Callers hold a
// World::DeferAwake around both passes, so that Awake runs once references are resolved.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldVisitor.h"

namespace engine {

class GameObject;
class Transform;

// The placement fields every object's "transform" holds, read or written in one walk.
inline void PlacementFields(FieldVisitor& f, Vector3& position, Quaternion& rotation, Vector3& scale) {
    f.Field("position", position);
    f.Field("rotation", rotation);
    f.Field("scale", scale);
}

class TemplateBuilder : public FieldLinker {
public:
    // `source` names the template or scene in messages ("template 'UI/Prefab/MainView'").
    explicit TemplateBuilder(std::string source);

    // Objects nested deeper than this below the one given to Create are not made (logged once): each
    // level costs stack here and in everything that walks the hierarchy.
    static constexpr int kMaxObjectDepth = 128;

    // Makes one object and its subtree under `parent` (the active scene when null). The root of a
    // template has the path "" for references; a root object of a scene has its own name.
    GameObject* Create(const FieldJson& node, Transform* parent, bool templateRoot);
    // Reads the placement and fields of everything made so far.
    void ReadFields();

    // For copies of live objects: assets held in memory ({"slot": n}), and ids of objects that were
    // not copied, which read as null rather than as the original.
    void SetAssetSlots(std::vector<std::shared_ptr<void>> slots) { slots_ = std::move(slots); }
    void SetDroppedIds(std::unordered_set<uint64_t> ids) { dropped_ = std::move(ids); }
    // The object made for an "id" of the source; null when there is none.
    Object* Made(uint64_t id) const;

    bool ResolveRef(const FieldJson& value, Object*& out, std::string& error) override;
    std::shared_ptr<void> ResolveAsset(const FieldJson& value, std::type_index type,
                                       std::string& error) override;

private:
    struct Pending {
        Ref<Component> target;
        const FieldJson* node;
        std::string where;
        bool isTransform;
        const ComponentRegistry::Entry* entry;
    };
    GameObject* CreateNode(const FieldJson& node, Transform* parent, const std::string& parentRefPath,
                           const std::string& parentShownPath, bool templateRoot, int depth);
    void Remember(const FieldJson& node, Object* made);

    std::string source_;
    std::unordered_map<std::string, Ref<GameObject>> paths_;
    std::unordered_map<uint64_t, Ref<Object>> ids_;
    std::unordered_set<uint64_t> dropped_;
    std::vector<Pending> pending_;
    std::vector<std::shared_ptr<void>> slots_;
    bool toldTooDeep_ = false;
};

}  // namespace engine
