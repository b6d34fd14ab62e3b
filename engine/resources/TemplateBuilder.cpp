/*
 * Makes live objects from a JSON tree in two passes. Create builds an object with its components
 * and children, notes each in paths_ and ids_, and queues the field nodes in pending_. ReadFields
 * then fills the fields, with this builder resolving references through those tables. Call it
 * after the last Create, so that references forward and across roots find their target, and keep
 * the JSON alive until then, since the queue points into it.
 */
#include "engine/resources/TemplateBuilder.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// No slash is put before a first name: "" and "Panel" give "Panel", then "OkButton" gives
// "Panel/OkButton".
std::string Join(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "/" + name;
}

// Null when the key is absent or the node is not an object. The pointer leads into `node` and
// lasts only as long as it does.
const FieldJson* Member(const FieldJson& node, const char* key) {
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

bool ReadId(const FieldJson& v, uint64_t& id) {
    // Signed numbers are taken as well if not negative, because a tree built in code may hold an
    // id as a signed integer. -1, 1.0 and "1" are refused, and `id` is then unchanged.
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0)) return false;
    id = v.get<uint64_t>();
    return true;
}
}  // namespace

TemplateBuilder::TemplateBuilder(std::string source) : source_(std::move(source)) {}

// The parent's path is put in front only for log messages. References never see it, as they are
// counted from the template root or the scene's root objects.
GameObject* TemplateBuilder::Create(const FieldJson& node, Transform* parent, bool templateRoot) {
    return CreateNode(node, parent, "", parent && !templateRoot ? parent->HierarchyPath() : "", templateRoot,
                      0);
}

void TemplateBuilder::Remember(const FieldJson& node, Object* made) {
    const FieldJson* id = Member(node, "id");
    uint64_t value = 0;
    // Nodes without a usable id are passed over. If an id occurs twice, the first object keeps it.
    if (id && ReadId(*id, value)) ids_.emplace(value, Ref<Object>(made));
}

// Carries two paths down the tree. The shown path names the object in messages; the reference path
// leaves out the template root. Below a root "MainView", its child is shown as "MainView/Panel"
// but referred to as "Panel". In a scene the root's name is part of both.
GameObject* TemplateBuilder::CreateNode(const FieldJson& node, Transform* parent,
                                        const std::string& parentRefPath, const std::string& parentShownPath,
                                        bool templateRoot, int depth) {
    if (!node.is_object()) {
        Debug::LogError("An object in " + source_ + " is not a JSON object; it is skipped");
        return nullptr;
    }
    std::string name = "GameObject";
    // The name is read ahead of the rest, since every later message about this object is built
    // from it.
    FieldVisitor::Reader(node, nullptr, "an object in " + source_).Field("name", name);
    std::string shown = Join(parentShownPath, name);
    std::string refPath = templateRoot ? "" : Join(parentRefPath, name);
    std::string where = "'" + shown + "' in " + source_;

    FieldVisitor head = FieldVisitor::Reader(node, nullptr, where);
    bool active = true;
    head.Field("active", active);
    std::string tag;
    head.Field("tag", tag);

    const FieldJson* transformNode = Member(node, "transform");
    if (transformNode && !transformNode->is_object()) {
        Debug::LogError("The transform of " + where + " is not a JSON object; it is ignored");
        transformNode = nullptr;
    }
    std::string kind;
    if (transformNode)
        FieldVisitor::Reader(*transformNode, nullptr, "the transform of " + where).Field("type", kind);

    GameObject* go = GameObject::New(name, parent);
    const ComponentRegistry::Entry* kindEntry = nullptr;
    if (!kind.empty() && kind != "Transform") {
        kindEntry = ComponentRegistry::Find(kind);
        if (!kindEntry || !kindEntry->isTransform) {
            Debug::LogError("Unknown transform type '" + kind + "' on " + where +
                            "; it gets a plain transform");
            kindEntry = nullptr;
        } else {
            std::unique_ptr<Component> made = kindEntry->make();
            // The cast holds because only entries marked isTransform get here. The swap must come
            // before the transform is remembered, queued or given children, or those would hold
            // the one it replaces.
            World::ReplaceTransform(go, std::unique_ptr<Transform>(static_cast<Transform*>(made.release())));
        }
    }
    if (!tag.empty() && tag != go->Tag()) go->SetTag(tag);
    if (const FieldJson* layer = Member(node, "layer")) {
        if (layer->is_string()) {
            int index = LayerMask::NameToLayer(layer->get<std::string>());
            if (index < 0)
                Debug::LogError("Unknown layer " + layer->dump() + " on " + where);
            else
                go->SetLayer(index);
        } else {
            // Starts from the present layer, so that value is set again if the field stores
            // nothing.
            int index = go->Layer();
            head.Field("layer", index);
            go->SetLayer(index);
        }
    }
    // Inactive from the start, so that its components wait for activation to wake.
    if (!active) go->SetActive(false);
    Remember(node, go);
    if (transformNode) Remember(*transformNode, go->transform());
    // Siblings of the same name share a path, and the first one made keeps it: of two objects
    // "Item", {"ref": "Item"} means the first.
    paths_.emplace(refPath, Ref<GameObject>(go));
    // A plain transform is queued with a null entry, so ReadFields reads its placement and nothing
    // more.
    if (transformNode)
        pending_.push_back(
            {Ref<Component>(go->transform()), transformNode, "the transform of " + where, true, kindEntry});

    if (const FieldJson* components = Member(node, "components")) {
        if (!components->is_array()) {
            Debug::LogError("The components of " + where + " are not a JSON list; they are skipped");
        } else {
            for (const FieldJson& c : *components) {
                std::string type;
                if (c.is_object())
                    FieldVisitor::Reader(c, nullptr, "a component of " + where).Field("type", type);
                if (type.empty()) {
                    Debug::LogError("A component of " + where + " has no \"type\"; it is skipped");
                    continue;
                }
                const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
                if (!entry) {
                    Debug::LogError("Unknown component type '" + type + "' on " + where +
                                    "; the object is made without it");
                    continue;
                }
                if (entry->isTransform) {
                    Debug::LogError("'" + type + "' on " + where +
                                    " is a transform kind; give it as \"transform\": " + "{\"type\": \"" +
                                    type + "\"}");
                    continue;
                }
                Component* component = go->AttachComponent(entry->make());
                if (!component) continue;
                std::string componentWhere = type + " on " + where;
                bool enabled = true;
                FieldVisitor::Reader(c, nullptr, componentWhere).Field("enabled", enabled);
                // Only a Behaviour can be switched off; on other components the value has no
                // effect.
                if (!enabled)
                    if (auto* b = dynamic_cast<Behaviour*>(component)) b->SetEnabled(false);
                Remember(c, component);
                if (const FieldJson* fields = Member(c, "fields")) {
                    if (fields->is_object())
                        pending_.push_back({Ref<Component>(component), fields, componentWhere, false, entry});
                    else
                        Debug::LogError("The fields of " + componentWhere +
                                        " are not a JSON object; they are ignored");
                }
            }
        }
    }

    if (const FieldJson* children = Member(node, "children")) {
        if (!children->is_array()) {
            Debug::LogError("The children of " + where + " are not a JSON list; they are skipped");
        } else if (!children->empty() && depth >= kMaxObjectDepth) {
            // The root has depth 0, so objects at kMaxObjectDepth are still made, but their
            // children are not. The limit bounds the recursion, and the flag keeps a wide tree
            // from logging this for each branch.
            if (!toldTooDeep_)
                Debug::LogError("The children of " + where + " lie deeper than " +
                                std::to_string(kMaxObjectDepth) + " objects; they are skipped");
            toldTooDeep_ = true;
        } else {
            for (const FieldJson& child : *children)
                CreateNode(child, go->transform(), refPath, shown, false, depth + 1);
        }
    }
    return go;
}

void TemplateBuilder::ReadFields() {
    // Takes the queue away, so a second call does not apply the same fields again.
    auto pending = std::move(pending_);
    pending_.clear();
    for (Pending& p : pending) {
        Component* c = p.target.Get();
        // The target may have gone since it was queued, for instance through another object's
        // field code.
        if (!c) continue;
        FieldVisitor f = FieldVisitor::Reader(*p.node, this, p.where);
        if (p.isTransform) {
            auto* t = static_cast<Transform*>(c);
            // Starting from the current placement lets a template give only some of the three; the
            // others are written back as they were.
            Vector3 position = t->LocalPosition();
            Quaternion rotation = t->LocalRotation();
            Vector3 scale = t->LocalScale();
            PlacementFields(f, position, rotation, scale);
            t->SetLocalPosition(position);
            t->SetLocalRotation(rotation);
            t->SetLocalScale(scale);
        }
        if (p.entry && p.entry->fields) p.entry->fields(*c, f);
    }
}

Object* TemplateBuilder::Made(uint64_t id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second.Get();
}

// Reads either {"object": id} or {"ref": path}, trying the id first. False means the value is
// malformed or names nothing, with the reason in `error`. An id that leads to no object is still a
// success with a null `out`.
bool TemplateBuilder::ResolveRef(const FieldJson& value, Object*& out, std::string& error) {
    out = nullptr;
    if (!value.is_object()) {
        error = "expected {\"ref\": path}, got " + fielddetail::Describe(value);
        return false;
    }
    if (const FieldJson* id = Member(value, "object")) {
        uint64_t n = 0;
        if (!ReadId(*id, n)) {
            error = "expected an object id, got " + fielddetail::Describe(*id);
            return false;
        }
        // Inside the copy: the object made for it. Outside: the same object as the original's, or null
        // once it is gone.
        if (auto it = ids_.find(n); it != ids_.end())
            out = it->second.Get();
        else if (!dropped_.count(n))
            out = ObjectDB::Find(n);
        return true;
    }
    const FieldJson* ref = Member(value, "ref");
    if (!ref || !ref->is_string()) {
        error = "expected {\"ref\": path}, got " + fielddetail::Describe(value);
        return false;
    }
    std::string path = ref->get<std::string>();
    auto it = paths_.find(path);
    GameObject* go = it == paths_.end() ? nullptr : it->second.Get();
    if (!go) {
        error = "there is no object at '" + path + "' in " + source_;
        return false;
    }
    if (const FieldJson* component = Member(value, "component")) {
        if (!component->is_string()) {
            error = "\"component\" must be a type name, got " + fielddetail::Describe(*component);
            return false;
        }
        std::string type = component->get<std::string>();
        Component* c = go->GetComponentByTypeName(type);
        if (!c) {
            error = "the object at '" + path + "' has no " + type;
            return false;
        }
        out = c;
        return true;
    }
    out = go;
    return true;
}

std::shared_ptr<void> TemplateBuilder::ResolveAsset(const FieldJson& value, std::type_index type,
                                                    std::string& error) {
    if (const FieldJson* slot = value.is_object() ? Member(value, "slot") : nullptr) {
        uint64_t n = 0;
        // With two slots, 0 and 1 are valid and 2 is an error. The range is tested only after
        // ReadId has succeeded, as `n` has no read value before.
        if (ReadId(*slot, n) && n < slots_.size()) return slots_[n];
        error = "no asset in slot " + fielddetail::Describe(*slot);
        return nullptr;
    }
    return FieldLinker::ResolveAsset(value, type, error);
}

}  // namespace engine
