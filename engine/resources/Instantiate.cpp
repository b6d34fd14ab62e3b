/*
 * Copies live objects and builds objects from templates. A live subtree is first written out as
 * template data by CopyWriter, so both ways end in the same TemplateBuilder steps: Create makes
 * the objects, then ReadFields fills them in. Instance ids tie the two halves of a copy together,
 * marking each written object and standing for it in references. Assets do not pass through JSON;
 * they travel beside it in a list of slots. What cannot be copied is logged and its id noted,
 * while the rest of the copy goes on.
 */
#include "engine/resources/Instantiate.h"

#include <typeinfo>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/resources/TemplateBuilder.h"

namespace engine {

namespace {

// Writes live objects in the template format, with instance ids for references and assets kept in
// memory, so that the builder can map what lies inside the copy and keep what lies outside.
class CopyWriter : public FieldLinker {
public:
    // The target must not be null; FieldVisitor writes null references itself and does not call
    // this for them.
    FieldJson WriteRef(Object* target) override { return FieldJson{{"object", target->GetInstanceID()}}; }
    FieldJson WriteAsset(const std::shared_ptr<void>& asset, std::type_index) override {
        // The index is taken after the push, so the first asset gets slot 0. An asset used by two
        // fields simply takes two slots.
        slots.push_back(asset);
        return FieldJson{{"slot", slots.size() - 1}};
    }

    FieldJson Write(GameObject* go, int depth = 0) {
        std::string where = "'" + go->transform()->HierarchyPath() + "'";
        FieldJson node = FieldJson::object();
        node["name"] = go->name;
        node["id"] = go->GetInstanceID();
        node["active"] = go->ActiveSelf();
        node["tag"] = go->Tag();
        node["layer"] = go->Layer();

        Transform* t = go->transform();
        FieldJson transform = FieldJson::object();
        transform["id"] = t->GetInstanceID();
        const ComponentRegistry::Entry* kind = ComponentRegistry::FindFor(*t);
        // A plain Transform needs no registration, so only another unregistered kind is an error.
        if (kind)
            transform["type"] = kind->name;
        else if (typeid(*t) != typeid(Transform))
            Debug::LogError("Instantiate: the transform kind of " + where +
                            " is not registered; the copy has a " + "plain transform");
        FieldVisitor tf = FieldVisitor::Writer(transform, this, "the transform of " + where);
        Vector3 position = t->LocalPosition();
        Quaternion rotation = t->LocalRotation();
        Vector3 scale = t->LocalScale();
        PlacementFields(tf, position, rotation, scale);
        // The kind's own fields go into the same object as the id, type and placement, so a field
        // that reuses one of those names would replace it.
        if (kind && kind->fields) kind->fields(*t, tf);
        node["transform"] = std::move(transform);

        FieldJson components = FieldJson::array();
        for (Component* c : go->Components()) {
            // The transform has its own node above and must not be written a second time as a
            // component.
            if (c == t) continue;
            const ComponentRegistry::Entry* entry = ComponentRegistry::FindFor(*c);
            if (!entry) {
                const char* name = c->TypeName();
                Debug::LogError(std::string("Instantiate: the component ") +
                                (name && *name ? name : typeid(*c).name()) + " on " + where +
                                " is not registered; the copy goes without it");
                // With the id noted, the builder can tell a reference to this component from one
                // to an object outside the copy.
                dropped.insert(c->GetInstanceID());
                continue;
            }
            FieldJson cn = FieldJson::object();
            cn["type"] = entry->name;
            cn["id"] = c->GetInstanceID();
            if (auto* b = dynamic_cast<Behaviour*>(c)) cn["enabled"] = b->Enabled();
            FieldJson fields = FieldJson::object();
            if (entry->fields) {
                FieldVisitor f = FieldVisitor::Writer(fields, this, entry->name + " on " + where);
                entry->fields(*c, f);
            }
            cn["fields"] = std::move(fields);
            components.push_back(std::move(cn));
        }
        node["components"] = std::move(components);

        FieldJson children = FieldJson::array();
        // The object copied first has depth 0, and one exactly at the limit is still written. With
        // a limit of 2, a grandchild would be copied but its children dropped.
        if (depth >= TemplateBuilder::kMaxObjectDepth && t->ChildCount() > 0) {
            Debug::LogError("Instantiate: the children of " + where + " lie deeper than " +
                            std::to_string(TemplateBuilder::kMaxObjectDepth) +
                            " objects; the copy goes without them");
            for (int i = 0; i < t->ChildCount(); ++i) Drop(t->GetChild(i));
        } else {
            for (int i = 0; i < t->ChildCount(); ++i)
                children.push_back(Write(t->GetChild(i)->gameObject(), depth + 1));
        }
        node["children"] = std::move(children);
        return node;
    }

    // What is left out of the copy: references to it from inside the copy read as null.
    void Drop(Transform* top) {
        // An explicit stack instead of recursion, because what lies below the depth limit may
        // itself be very deep.
        std::vector<Transform*> open{top};
        while (!open.empty()) {
            Transform* t = open.back();
            open.pop_back();
            dropped.insert(t->gameObject()->GetInstanceID());
            for (Component* c : t->gameObject()->Components()) dropped.insert(c->GetInstanceID());
            for (int i = 0; i < t->ChildCount(); ++i) open.push_back(t->GetChild(i));
        }
    }

    // Holds a share in each asset, so that none is freed between writing and building.
    std::vector<std::shared_ptr<void>> slots;
    std::unordered_set<uint64_t> dropped;
};

std::string SourceName(const Template& tpl) {
    return tpl.Path().empty() ? "a template made in memory" : "template '" + tpl.Path() + "'";
}

// Copies a live subtree; `picked` names an original component whose copy is answered through `pickedCopy`.
GameObject* Copy(GameObject* original, Transform* parent, const Component* picked,
                 Ref<Component>* pickedCopy) {
    if (!original || !ObjectDB::IsAlive(original->GetInstanceID()) || original->IsDestroying()) {
        Debug::LogError("Instantiate: the object to copy is null or destroyed");
        return nullptr;
    }
    CopyWriter writer;
    FieldJson node = writer.Write(original);
    // Without a parent, local and world placement are the same thing, so the world values replace
    // the local ones written above. An original at local x 2 under an unrotated, unscaled parent
    // at x 10 gives a copy at x 12. Given a parent, the copy keeps local x 2 below it.
    if (!parent) {
        Transform* t = original->transform();
        FieldVisitor f = FieldVisitor::Writer(node["transform"], nullptr, "");
        Vector3 position = t->Position();
        Quaternion rotation = t->Rotation();
        Vector3 scale = t->LossyScale();
        PlacementFields(f, position, rotation, scale);
    }
    Ref<GameObject> made;
    {
        // Declared before the builder so that it is destroyed after it: the deferral covers all
        // the building, and ends before the result is read from made.
        World::DeferAwake defer;
        TemplateBuilder builder("a copy of '" + original->transform()->HierarchyPath() + "'");
        // Slots and dropped ids must reach the builder before any fields are read, since the node
        // only holds indexes and ids. The moves leave the writer spent.
        builder.SetAssetSlots(std::move(writer.slots));
        builder.SetDroppedIds(std::move(writer.dropped));
        GameObject* root = builder.Create(node, parent, true);
        // Fields come after the whole tree exists, as a reference may name an object further down
        // in it.
        builder.ReadFields();
        if (root) {
            // Built from the original's name, so copying "Enemy(Clone)" gives
            // "Enemy(Clone)(Clone)".
            root->name = original->name + "(Clone)";
            made = root;
        }
        // Asked while the builder still lives, as it maps original ids to copies. If nothing was
        // made for the id, the cast passes the null on.
        if (picked && pickedCopy)
            *pickedCopy = Ref<Component>(dynamic_cast<Component*>(builder.Made(picked->GetInstanceID())));
    }
    return made.Get();
}

}  // namespace

GameObject* Instantiate(const Template& tpl, Transform* parent) {
    Ref<GameObject> made;
    {
        World::DeferAwake defer;
        TemplateBuilder builder(SourceName(tpl));
        GameObject* root = builder.Create(tpl.Root(), parent, true);
        builder.ReadFields();
        if (root) {
            root->name += "(Clone)";
            made = root;
        }
    }
    return made.Get();
}

GameObject* Instantiate(const std::shared_ptr<Template>& tpl, Transform* parent) {
    if (!tpl) {
        Debug::LogError("Instantiate: the template is null");
        return nullptr;
    }
    return Instantiate(*tpl, parent);
}

GameObject* InstantiatePath(const std::string& path, Transform* parent) {
    std::shared_ptr<Template> tpl = Resources::Load<Template>(path);
    // A path that does not load gives null here, with no message from this function.
    return tpl ? Instantiate(*tpl, parent) : nullptr;
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
    return Copy(original, parent, nullptr, nullptr);
}

Component* InstantiateComponent(Component* original, Transform* parent) {
    if (!original || !ObjectDB::IsAlive(original->GetInstanceID())) {
        Debug::LogError("Instantiate: the component to copy is null or destroyed");
        return nullptr;
    }
    Ref<Component> copy;
    // The component's whole object is copied, children included, and only the matching component
    // is handed back. The Ref stays empty if Copy refuses the object.
    Copy(original->gameObject(), parent, original, &copy);
    return copy.Get();
}

}  // namespace engine
