#pragma once
// An actor's own picture sequence, advanced by a role step whose animation is "CustomAction": the next
// picture of a list, the next of a set of child objects, and once a mosaic reveal of the picture.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/world/Renderer.h"
#include "engine/world/Sprite.h"

namespace MiniFramework {

class EventAction : public engine::MonoBehaviour {
    ENGINE_COMPONENT(EventAction)

public:
    static constexpr int kMosaicFrames = 50;
    static inline const std::string kSlider = "_slider";  // the mosaic material's reveal, 0 to 1

    std::vector<std::shared_ptr<engine::Sprite>> imgList;
    bool isImgLoop = false;
    std::vector<engine::Ref<engine::Transform>> trsList;
    bool isTrsLoop = false;
    bool isMosaic = false;

    int imgIndex = 0;  // next entry to show
    int trsIndex = 0;
    engine::Ref<engine::Transform> currTrs;
    float mosaicVal = 0;  // 0 until the reveal has started
    engine::Ref<engine::SpriteRenderer> sprite;
    int imgMarkIndex = 0;  // entries shown when marked
    int trsMarkIndex = 0;

    void Awake() override;
    void PlayAction();
    void MyReset();
    void Mark();
    void ResetToMark();
    void Fields(engine::FieldVisitor& f) {
        f.Field("imgList", imgList);
        f.Field("isImgLoop", isImgLoop);
        f.Field("trsList", trsList);
        f.Field("isTrsLoop", isTrsLoop);
        f.Field("isMosaic", isMosaic);
    }

private:
    void ShowNextImg();
    void ShowNextTrs();
    void SetSlider(float value);
    engine::Routine Reveal();

    engine::RoutineHandle reveal;
};

}  // namespace MiniFramework
