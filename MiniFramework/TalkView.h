#pragma once
// The speech bubble: follows its actor on screen and shows the speech as timed segments (a text id, a
// literal "$text" or an "@emoji" picture), then closes and destroys itself. One bubble at a time:
// opening it again while a speech runs replaces that speech.
#include <optional>
#include <string>
#include <vector>

#include "MiniFramework/BaseView.h"
#include "MiniFramework/LevelScriptText.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class TalkView : public BaseView {
    ENGINE_COMPONENT(TalkView)
    static constexpr float kFlipTextDrop = 100;
    static constexpr int kChineseFontSize = 50;
    static inline const engine::Vector3 kDefaultOffset{0, 7.1f, 0};

    float spaceTime = 0;
    engine::Ref<engine::Text> tip;
    engine::Ref<engine::Image> tipImg;
    engine::Ref<engine::Transform> bg;
    bool TipFlip = false;
    engine::Vector3 OriginalPos;
    engine::Ref<engine::Transform> follow;
    engine::Vector3 offerPos = kDefaultOffset;
    std::string temStr;
    std::vector<std::string> arr;
    float delay = 0;

    void Awake() override;
    // args: speech text (string), the actor (engine::Transform*, may be null), seconds per segment
    // (float), mirrored (bool).
    void Init(const ViewArgs& args) override;
    void Close() override;
    void LateUpdate() override;

    // A world point seen by the story camera, in the UI root's world space with z 0; empty without a
    // story camera or UI root.
    static std::optional<engine::Vector3> WorldPosToUiPos(engine::Vector3 world);

private:
    engine::Routine Show(std::string tips);
    void ShowContent(const MiniFramework::LevelScriptText::BubbleSegment& segment);
    void Place();

    engine::RoutineHandle showRoutine;
};
