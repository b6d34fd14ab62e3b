/*
 * Steps an actor through its pictures and child objects and runs the mosaic reveal over frames.
 * imgIndex and trsIndex name the next entry, so showing one also advances its index. Mark
 * therefore saves the entry before it, and ResetToMark shows that entry again.
 */
#include "MiniFramework/EventAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace MiniFramework {

namespace {

// The entry shown last before `next`; a looping list that has just started again showed its last one.
int ShownBefore(int next, int count) {
    if (count == 0) return 0;
    // With three entries, next 2 gives 1, while a wrapped 0 or a finished 3 gives 2.
    return next > 0 ? next - 1 : count - 1;
}

}  // namespace

void EventAction::Awake() {
    sprite = GetComponent<engine::SpriteRenderer>();
    ShowNextImg();
    ShowNextTrs();
}

void EventAction::ShowNextImg() {
    const int count = static_cast<int>(imgList.size());
    if (count == 0 || (!isImgLoop && imgIndex >= count)) return;
    if (imgIndex < 0 || imgIndex >= count) imgIndex = 0;
    if (sprite) sprite->sprite = imgList[static_cast<size_t>(imgIndex)];
    // Without looping the index rests at count, and the check above then turns later calls away,
    // keeping the last picture.
    if (++imgIndex >= count && isImgLoop) imgIndex = 0;
}

void EventAction::ShowNextTrs() {
    const int count = static_cast<int>(trsList.size());
    if (count == 0 || (!isTrsLoop && trsIndex >= count)) return;
    if (trsIndex < 0 || trsIndex >= count) trsIndex = 0;
    if (currTrs) currTrs->gameObject()->SetActive(false);
    currTrs = trsList[static_cast<size_t>(trsIndex)];
    if (currTrs) currTrs->gameObject()->SetActive(true);
    if (++trsIndex >= count && isTrsLoop) trsIndex = 0;
}

void EventAction::SetSlider(float value) {
    if (sprite) sprite->GetMaterial()->SetFloat(kSlider, value);
}

void EventAction::PlayAction() {
    ShowNextImg();
    ShowNextTrs();
    // Starts once; repeated actions find 1 here until a reset puts back 0.
    if (isMosaic && mosaicVal == 0) {
        mosaicVal = 1;
        reveal = StartCoroutine(Reveal());
    }
}

engine::Routine EventAction::Reveal() {
    for (int frame = 1; frame <= kMosaicFrames; ++frame) {
        // Runs from 1/50 = 0.02 up to exactly 1 on frame 50.
        SetSlider(static_cast<float>(frame) / kMosaicFrames);
        co_await engine::NextFrame{};
    }
}

void EventAction::MyReset() {
    // A reveal still running would undo the reset.
    StopCoroutine(reveal);
    imgIndex = 0;
    ShowNextImg();
    trsIndex = 0;
    ShowNextTrs();
    mosaicVal = 0;
    SetSlider(0);
}

void EventAction::Mark() {
    imgMarkIndex = ShownBefore(imgIndex, static_cast<int>(imgList.size()));
    trsMarkIndex = ShownBefore(trsIndex, static_cast<int>(trsList.size()));
}

void EventAction::ResetToMark() {
    // Stopped first, or its next frame would overwrite the slider set to 0 below.
    StopCoroutine(reveal);
    mosaicVal = 0;
    imgIndex = imgMarkIndex;
    ShowNextImg();
    trsIndex = trsMarkIndex;
    ShowNextTrs();
    SetSlider(0);
}

}  // namespace MiniFramework
