#pragma once
// Runs the layout system over a tree of rect transforms.
//
// Layouts are applied automatically once per frame, in LateUpdate: the first layout group or content
// size fitter whose LateUpdate runs lays out every tree that has an active layout controller (a scroll
// rect asks for the same pass before it reads its content). A frame hook of the render phase was not
// used: any render hook replaces the engine's own overlay drawing, and the renderer's hook is added
// before ours would be. A tree whose layout works out as it did last time is left alone, so a tween on
// a laid-out child is not undone every frame; when any value in it changes (a text grew, a child came or
// went), or the tree was marked with MarkLayoutForRebuild, every value in it is set again, as is
// everything under ForceRebuildLayoutImmediate.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutRebuilder {
public:
    // Lays out the tree under the rect now: sizes asked children first, then sizes and places set
    // parents first, horizontal before vertical.
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    // Marks the layout the rect takes part in (from the topmost of the groups above it) to be redone in
    // full by the next layout pass. A rect with no layout controller and no group above is ignored.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // The automatic pass; only the first call in a frame does anything.
    static void UpdateLayouts();
    // The automatic pass now, whatever the frame.
    static void RebuildLayouts();
    // True inside the automatic pass while it only looks for changes; a controller then sets only the
    // values that differ from what it set last time, and reports that it did with NoteChange.
    static bool OnlyChanges();
    static void NoteChange();

    // The topmost rect of the chain of layout groups above the rect (the rect itself when its parent has
    // no active group).
    static RectTransform* LayoutRoot(RectTransform* rect);

    // Layout groups and content size fitters make themselves known to the automatic pass.
    static void Track(MonoBehaviour* controller);
    static void Untrack(MonoBehaviour* controller);
};

}  // namespace engine
