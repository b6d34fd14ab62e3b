#pragma once
// The speech bubble: follows its actor on screen and shows the speech as timed segments (a text id, a
// literal "$text" or an "@emoji" picture), then closes and destroys itself. One bubble at a time:
// opening it again while a speech runs replaces that speech. Its body grows to hold the whole text and
// stays inside the screen, above the answer cards; its tail slides along the body's edge towards the
// speaker.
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
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class TalkView : public BaseView {
    ENGINE_COMPONENT(TalkView)
    static constexpr float kFlipTextDrop = 100;
    static constexpr int kChineseFontSize = 50;
    static inline const engine::Vector3 kDefaultOffset{0, 7.1f, 0};
    // The layout, in the play screen's canvas units.
    static constexpr float kMaxTextWidth = 480;
    static constexpr float kMaxTextHeight = 330;  // best fit shrinks a taller text, down to its least size
    static constexpr float kPaddingX = 40, kPaddingY = 32;
    static constexpr float kMinBodyWidth = 180, kMinBodyHeight = 110;
    static constexpr float kCornerRadius = 40;  // of the body's art: the tail stays off the corners
    static constexpr float kTailReach = 53;     // from the body's edge to the tail's tip
    static constexpr float kTailLeft = 6, kTailRight = 48;  // the tail's base beside its tip, unmirrored
    static constexpr float kScreenMargin = 24;
    static constexpr float kAnswerAreaTop = 760;  // the play screen's answer cards lie below this

    float spaceTime = 0;
    engine::Ref<engine::Text> tip;
    engine::Ref<engine::Image> tipImg;
    engine::Ref<engine::Transform> bg;
    engine::Ref<engine::RectTransform> tail;  // child "Image/bg/Tail"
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

    // Sizes the body to what it shows, keeps it on screen and points the tail; done every frame, and
    // after each segment is filled in.
    void Layout();
    // Chinese keeps one large size and wraps it; the other languages fit their text to the bubble.
    static void ApplyLanguageLook(engine::Text& text, const std::string& nationa);

private:
    engine::Routine Show(std::string tips);
    void ShowContent(const MiniFramework::LevelScriptText::BubbleSegment& segment);
    void Place();
    // The text's rect for its whole text: as wide as its widest line, as tall as its lines.
    engine::Vector2 FitText();
    // The screen less its margins and the answer area, in this object's space; empty without a canvas.
    std::optional<engine::Rect> Limits() const;

    engine::RoutineHandle showRoutine;
    std::optional<engine::Vector3> speakerUi_;  // where the speaker was last seen, in UI world space
    std::string fittedFor_;                     // the text and look the text's rect was last fitted to
    engine::Vector2 fittedSize_;
};
