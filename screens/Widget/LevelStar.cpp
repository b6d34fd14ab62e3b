/*
 * Binds a star to existing nodes and places it by a share of its parent's width, which is read
 * once in Create.
 */
#include "screens/Widget/LevelStar.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Widget {

std::unique_ptr<LevelStar> LevelStar::Create(engine::Transform* node) {
    auto* rect = dynamic_cast<engine::RectTransform*>(node);
    if (!rect) {
        engine::Debug::LogError("LevelStar.Create: no rect for the star");
        return nullptr;
    }
    std::unique_ptr<LevelStar> star(new LevelStar());
    star->trs = rect;
    star->finish = node->Find("finish");
    if (!star->finish) engine::Debug::LogError("LevelStar: no child finish");
    engine::Transform* art = node->Find("star");
    star->ani = art ? art->gameObject()->GetComponent<engine::Animator>() : nullptr;
    if (!star->ani) engine::Debug::LogError("LevelStar: no animator on child star");
    if (auto* parent = dynamic_cast<engine::RectTransform*>(node->Parent()))
        star->parentWidth = parent->GetRect().width;
    return star;
}

void LevelStar::SetProgress(float progress) {
    p = progress;
    // With a parentWidth of 200 and p of 0.25 the star sits at x = 50. Without a rect parent the
    // width stays 0, so x is 0 at any progress.
    if (trs) trs->SetAnchoredPosition({parentWidth * p, 0});
}

void LevelStar::SetIsFinish(bool isFinish) {
    // The finish child stands for the unreached state, so the flag is inverted here.
    if (finish) finish->gameObject()->SetActive(!isFinish);
    if (ani) ani->Play(isFinish ? "Idle" : "xingxing", -1, 0);
}

}  // namespace Widget
