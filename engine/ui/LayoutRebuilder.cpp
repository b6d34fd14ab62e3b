#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {
namespace {

struct RebuilderState {
    std::vector<MonoBehaviour*> tracked;
    std::vector<Ref<RectTransform>> marked;
    int64_t lastFrame = -1;
    bool onlyChanges = false;
    bool changed = false;
};

// Never freed: controllers still alive at exit untrack themselves after other statics are gone.
RebuilderState& State() {
    static auto* state = new RebuilderState();
    return *state;
}

template <class I>
std::vector<I*> Active(RectTransform* rect) {
    std::vector<I*> out;
    for (auto* mb : rect->gameObject()->GetComponents<MonoBehaviour>())
        if (auto* i = dynamic_cast<I*>(mb); i && mb->IsActiveAndEnabled()) out.push_back(i);
    return out;
}

template <class I>
bool HasActive(RectTransform* rect) {
    return rect && !Active<I>(rect).empty();
}

void Calculate(RectTransform* rect, bool horizontal) {
    if (!rect) return;
    auto elements = Active<ILayoutElement>(rect);
    // A subtree without elements needs nothing worked out; groups deeper down are roots of their own.
    if (elements.empty() && !HasActive<ILayoutGroup>(rect)) return;
    // Children first: a parent's sizes come from theirs.
    for (int i = 0; i < rect->ChildCount(); ++i)
        Calculate(dynamic_cast<RectTransform*>(rect->GetChild(i)), horizontal);
    for (auto* e : elements) {
        if (horizontal)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

void Control(RectTransform* rect, bool horizontal) {
    if (!rect) return;
    auto controllers = Active<ILayoutController>(rect);
    if (controllers.empty()) return;
    auto run = [horizontal](ILayoutController* c) {
        if (horizontal)
            c->SetLayoutHorizontal();
        else
            c->SetLayoutVertical();
    };
    // Parents first; on one object the rect's own size before the places of its children.
    for (auto* c : controllers)
        if (dynamic_cast<ILayoutSelfController*>(c)) run(c);
    for (auto* c : controllers)
        if (!dynamic_cast<ILayoutSelfController*>(c)) run(c);
    for (int i = 0; i < rect->ChildCount(); ++i)
        Control(dynamic_cast<RectTransform*>(rect->GetChild(i)), horizontal);
}

void Rebuild(RectTransform* root) {
    Calculate(root, true);
    Control(root, true);
    Calculate(root, false);
    Control(root, false);
}

int Depth(const Transform* t) {
    int d = 0;
    for (t = t->Parent(); t; t = t->Parent()) ++d;
    return d;
}

}  // namespace

RectTransform* LayoutRebuilder::LayoutRoot(RectTransform* rect) {
    RectTransform* root = rect;
    while (root) {
        auto* parent = dynamic_cast<RectTransform*>(root->Parent());
        if (!HasActive<ILayoutGroup>(parent)) break;
        root = parent;
    }
    return root;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (!layoutRoot) {
        Debug::LogWarning("LayoutRebuilder: no rect to lay out");
        return;
    }
    bool old = State().onlyChanges;
    State().onlyChanges = false;
    Rebuild(layoutRoot);
    State().onlyChanges = old;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect) return;
    RectTransform* root = LayoutRoot(rect);
    if (root == rect && !HasActive<ILayoutController>(rect)) return;
    auto& marked = State().marked;
    if (std::none_of(marked.begin(), marked.end(),
                     [root](const Ref<RectTransform>& r) { return r.Get() == root; }))
        marked.emplace_back(root);
}

void LayoutRebuilder::UpdateLayouts() {
    auto& s = State();
    if (s.tracked.empty() && s.marked.empty()) return;
    if (s.lastFrame == Time::FrameCount()) return;
    s.lastFrame = Time::FrameCount();
    RebuildLayouts();
}

void LayoutRebuilder::RebuildLayouts() {
    auto& s = State();
    struct Root {
        Ref<RectTransform> rect;
        int depth;
        bool full;
    };
    std::vector<Root> roots;
    auto add = [&roots](RectTransform* rect, bool full) {
        for (auto& r : roots)
            if (r.rect.Get() == rect) {
                r.full = r.full || full;
                return;
            }
        roots.push_back({Ref<RectTransform>(rect), Depth(rect), full});
    };
    std::vector<Ref<RectTransform>> marked = std::move(s.marked);
    s.marked.clear();
    for (auto& m : marked)
        if (RectTransform* rect = m.Get(); rect && rect->gameObject()->ActiveInHierarchy()) add(rect, true);
    for (MonoBehaviour* mb : s.tracked) {
        if (!mb->IsActiveAndEnabled() || mb->IsDestroying()) continue;
        if (auto* rect = dynamic_cast<RectTransform*>(mb->transform())) add(LayoutRoot(rect), false);
    }
    // Outer trees first: laying one out may resize the parent of an inner one.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Root& a, const Root& b) { return a.depth < b.depth; });
    for (auto& r : roots) {
        RectTransform* rect = r.rect.Get();
        if (!rect) continue;
        s.onlyChanges = !r.full;
        s.changed = false;
        World::SafeCall(rect, "Layout", [rect] { Rebuild(rect); });
        // Something moved: the whole tree again, as a layout marked dirty would be.
        if (s.onlyChanges && s.changed && r.rect) {
            s.onlyChanges = false;
            World::SafeCall(rect, "Layout", [rect] { Rebuild(rect); });
        }
        s.onlyChanges = false;
    }
}

bool LayoutRebuilder::OnlyChanges() {
    return State().onlyChanges;
}
void LayoutRebuilder::NoteChange() {
    State().changed = true;
}

void LayoutRebuilder::Track(MonoBehaviour* controller) {
    auto& s = State();
    // The first controller of a run: frame counts may have started again since the last pass.
    if (s.tracked.empty()) s.lastFrame = -1;
    s.tracked.push_back(controller);
}

void LayoutRebuilder::Untrack(MonoBehaviour* controller) {
    auto& s = State();
    std::erase(s.tracked, controller);
    // Every controller gone (an engine shut down): the next engine counts frames from the start again.
    if (s.tracked.empty()) s.lastFrame = -1;
}

}  // namespace engine
