#include "MiniFramework/TalkView.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <utility>

#include "MiniFramework/CameraController.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/Define.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/data/TextSplit.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/world/Camera.h"
#include "engine/world/Sprite.h"

using MiniFramework::LevelScriptText;

namespace {

template <class T>
const T* Arg(const ViewArgs& args, size_t i) {
    return i < args.size() ? std::any_cast<T>(&args[i]) : nullptr;
}

template <class T>
T* ChildComponent(engine::Transform* root, const char* path) {
    engine::Transform* child = root->Find(path);
    T* found = child ? child->gameObject()->GetComponent<T>() : nullptr;
    if (!found) engine::Debug::LogError(std::string("TalkView: no ") + T::StaticTypeName() + " on " + path);
    return found;
}

}  // namespace

void TalkView::Awake() {
    tip = ChildComponent<engine::Text>(transform(), "Image/Text");
    tipImg = ChildComponent<engine::Image>(transform(), "Image/TipImg");
    bg = transform()->Find("Image/bg");
    if (!bg) engine::Debug::LogError("TalkView: no child Image/bg");
    if (tip) OriginalPos = tip->transform()->LocalPosition();
    if (bg) tail = dynamic_cast<engine::RectTransform*>(bg->Find("Tail"));
    if (!tail) engine::Debug::LogError("TalkView: no RectTransform at Image/bg/Tail");
    if (tip) ApplyLanguageLook(*tip, Define::Nationa());
}

void TalkView::ApplyLanguageLook(engine::Text& text, const std::string& nationa) {
    if (nationa == "chinese" || nationa == "chinesetraditional") {
        text.fontSize = kChineseFontSize;
        text.resizeTextForBestFit = false;
    }
}

void TalkView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    const std::string* text = Arg<std::string>(args, 0);
    if (!text) {
        engine::Debug::LogError(
            "TalkView.Init needs the speech text, the actor, the segment time and the flip");
        return;
    }
    if (engine::Transform* const* actor = Arg<engine::Transform*>(args, 1))
        follow = *actor;
    else if (const engine::Ref<engine::Transform>* kept = Arg<engine::Ref<engine::Transform>>(args, 1))
        follow = *kept;
    else
        follow = nullptr;
    if (const float* seconds = Arg<float>(args, 2))
        spaceTime = *seconds;
    else if (const double* precise = Arg<double>(args, 2))
        spaceTime = static_cast<float>(*precise);
    const bool* flip = Arg<bool>(args, 3);
    TipFlip = flip && *flip;

    if (bg) {
        engine::Vector3 scale = bg->LocalScale();
        scale.y = TipFlip ? -1.0f : 1.0f;
        bg->SetLocalScale(scale);
    }
    if (tip)
        tip->transform()->SetLocalPosition(TipFlip ? OriginalPos - engine::Vector3(0, kFlipTextDrop, 0)
                                                   : OriginalPos);

    // A new speech replaces one still running, as a fresh bubble would start it.
    StopCoroutine(showRoutine);
    delay = 0;
    offerPos = kDefaultOffset;
    showRoutine = StartCoroutine(Show(*text));
}

void TalkView::Close() {
    StopAllCoroutines();
    BaseView::Close();
}

void TalkView::LateUpdate() {
    if (follow) Place();
    Layout();
}

std::optional<engine::Vector3> TalkView::WorldPosToUiPos(engine::Vector3 world) {
    MiniFramework::CameraController* story = MiniFramework::CameraController::Instanse();
    engine::Camera* storyCamera = story ? story->Mycamera() : nullptr;
    engine::Transform* root = UIManager::UiRoot();
    if (!storyCamera || !root) return std::nullopt;
    engine::Vector3 screen = storyCamera->WorldToScreenPoint(world);
    // An overlay canvas has screen pixels for world units; a camera canvas is seen by its camera.
    engine::Canvas* canvas = root->gameObject()->GetComponent<engine::Canvas>();
    engine::Camera* uiCamera = canvas ? canvas->EventCamera() : UIManager::UiCamera();
    engine::Vector3 ui = uiCamera ? uiCamera->ScreenToWorldPoint(screen) : screen;
    ui.z = 0;
    return ui;
}

void TalkView::Place() {
    if (!follow) return;
    if (std::optional<engine::Vector3> at = WorldPosToUiPos(follow->Position() + offerPos))
        transform()->SetPosition(*at);
    speakerUi_ = WorldPosToUiPos(follow->Position());
}

engine::Vector2 TalkView::FitText() {
    engine::Text& text = *tip;
    // The widest box first, where best fit may shrink the text; a text that still does not fit grows
    // the box at its least size instead, so nothing is ever cut.
    engine::TextLayoutRequest request = text.LayoutRequest({kMaxTextWidth, kMaxTextHeight});
    std::string key = text.text();
    for (int n : {text.fontSize, int(text.resizeTextForBestFit), text.resizeTextMinSize,
                  text.resizeTextMaxSize, int(text.fontStyle), int(text.supportRichText)})
        key += '\x1f' + std::to_string(n);
    for (float f : {text.lineSpacing, request.pixelsPerUnit}) key += '\x1f' + std::to_string(f);
    if (key == fittedFor_) return fittedSize_;

    request.verticalOverflow = engine::VerticalWrapMode::Truncate;
    engine::TextMetrics lines = engine::Text::Measure(request);
    if (!lines.AllShown()) {
        request.fontSize = text.resizeTextForBestFit ? text.resizeTextMinSize : text.fontSize;
        request.bestFit = false;
        request.verticalOverflow = engine::VerticalWrapMode::Overflow;
        lines = engine::Text::Measure(request);
    }
    // A little room over the measure, for the rounding of a scaled canvas.
    constexpr float kSlack = 4;
    fittedSize_ = {std::ceil(lines.width) + kSlack, std::ceil(lines.height) + kSlack};
    fittedFor_ = std::move(key);
    return fittedSize_;
}

std::optional<engine::Rect> TalkView::Limits() const {
    auto* screen = dynamic_cast<engine::RectTransform*>(transform()->Parent());
    if (!screen) return std::nullopt;
    const engine::Rect r = screen->GetRect();
    const engine::Vector3 lo =
        transform()->InverseTransformPoint(screen->TransformPoint({r.XMin(), r.YMin(), 0}));
    const engine::Vector3 hi =
        transform()->InverseTransformPoint(screen->TransformPoint({r.XMax(), r.YMax(), 0}));
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    // Margins are canvas units; this object may be scaled against its canvas.
    const float sx = (hi.x - lo.x) / r.width, sy = (hi.y - lo.y) / r.height;
    const float x0 = lo.x + kScreenMargin * sx, x1 = hi.x - kScreenMargin * sx;
    const float y0 = lo.y + (kAnswerAreaTop + kScreenMargin) * sy, y1 = hi.y - kScreenMargin * sy;
    return engine::Rect{x0, y0, x1 - x0, y1 - y0};
}

void TalkView::Layout() {
    auto* content = tipImg ? dynamic_cast<engine::RectTransform*>(tipImg->transform()->Parent()) : nullptr;
    auto* body = dynamic_cast<engine::RectTransform*>(bg.Get());
    if (!content || !body || !tip) return;
    const bool emoji = tipImg->gameObject()->ActiveSelf();
    engine::RectTransform* shown = emoji ? tipImg->rectTransform() : tip->rectTransform();
    if (!shown) return;

    engine::Vector2 inner = emoji ? shown->Size() : FitText();
    if (!emoji) shown->SetSizeDelta(inner);
    const engine::Vector2 size{std::max(kMinBodyWidth, inner.x + 2 * kPaddingX),
                               std::max(kMinBodyHeight, inner.y + 2 * kPaddingY)};
    content->SetSizeDelta(size);
    body->SetSizeDelta(size);

    // The body above the point it speaks from (below it when mirrored vertically), kept inside the
    // limits; where they are narrower than the body, its middle stays in theirs.
    const float up = TipFlip ? -1.0f : 1.0f;
    engine::Vector2 centre{0, up * (kTailReach + size.y / 2)};
    if (std::optional<engine::Rect> limits = Limits()) {
        auto keep = [](float c, float half, float lo, float hi) {
            return hi - lo < 2 * half ? (lo + hi) / 2 : engine::Mathf::Clamp(c, lo + half, hi - half);
        };
        centre.x = keep(centre.x, size.x / 2, limits->XMin(), limits->XMax());
        centre.y = keep(centre.y, size.y / 2, limits->YMin(), limits->YMax());
    }
    // The body frames what it shows: the content node moves so that the shown child lands on the
    // body's place, and the background sits on that child.
    const engine::Vector3 at = shown->LocalPosition();
    content->SetLocalPosition({centre.x - at.x, centre.y - at.y, 0});
    body->SetLocalPosition({at.x, at.y, 0});

    if (tail) {
        // Along the edge towards the speaker, clear of the rounded corners. The background's mirror
        // flips the tail's lean, so its base lies on the other side of its tip.
        const bool mirrored = body->LocalScale().x < 0;
        float target = 0;
        if (speakerUi_) target = transform()->InverseTransformPoint(*speakerUi_).x;
        const float half = size.x / 2 - kCornerRadius;
        const float lo = -half + (mirrored ? kTailRight : kTailLeft);
        const float hi = half - (mirrored ? kTailLeft : kTailRight);
        const float along = lo > hi ? (lo + hi) / 2 : engine::Mathf::Clamp(target - centre.x, lo, hi);
        tail->SetAnchoredPosition({mirrored ? -along : along, -kTailReach});
    }
}

void TalkView::ShowContent(const LevelScriptText::BubbleSegment& segment) {
    const bool emoji = segment.kind == LevelScriptText::BubbleSegment::Content::Emoji;
    if (tipImg) tipImg->gameObject()->SetActive(emoji);
    if (tip) tip->gameObject()->SetActive(!emoji);
    if (emoji) {
        std::shared_ptr<engine::Sprite> picture =
            engine::Resources::Load<engine::Sprite>(segment.EmojiPath());
        if (!picture) engine::Debug::LogWarning("TalkView: no emoji picture " + segment.EmojiPath());
        if (tipImg) tipImg->sprite = picture;
        return;
    }
    std::string shown = segment.content;
    if (segment.kind == LevelScriptText::BubbleSegment::Content::TextId) {
        shown = Common::GetString(segment.content);
        if (shown.empty()) shown = "undefined";
    }
    if (tip) tip->SetText(shown);
}

engine::Routine TalkView::Show(std::string tips) {
    // One parse for the values (a segment without a delay keeps the one before); the raw fields are
    // kept alongside for the segment in progress.
    const std::vector<LevelScriptText::BubbleSegment> segments = LevelScriptText::ParseBubble(tips);
    const std::vector<std::string> raw = engine::Split(tips, '#');
    engine::Transform* content = tipImg ? tipImg->transform()->Parent() : nullptr;
    for (size_t i = 0; i < segments.size(); ++i) {
        const LevelScriptText::BubbleSegment& segment = segments[i];
        temStr = i < raw.size() ? raw[i] : std::string();
        arr = engine::Split(temStr, ':');
        delay = segment.delay;
        co_await engine::WaitForSeconds{delay};

        if (segment.offset) {
            offerPos = engine::Vector3(segment.offset->x, segment.offset->y, 0);
            Place();
        }
        if (bg) {
            engine::Vector3 scale = bg->LocalScale();
            scale.x = segment.mirror ? -1.0f : 1.0f;
            bg->SetLocalScale(scale);
        }
        if (content) content->gameObject()->SetActive(true);
        // Off and on again, so the background's appear effect plays for every segment.
        if (bg) bg->gameObject()->SetActive(false);
        ShowContent(segment);
        Layout();
        if (bg) bg->gameObject()->SetActive(true);
        co_await engine::WaitForSeconds{spaceTime};
    }
    co_await engine::NextFrame{};
    UIManager::CloseWindow<TalkView>(true);
}
