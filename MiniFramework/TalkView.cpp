#include "MiniFramework/TalkView.h"

#include <any>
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
    const std::string& nationa = Define::Nationa();
    if (tip && (nationa == "chinese" || nationa == "chinesetraditional")) {
        tip->fontSize = kChineseFontSize;
        tip->resizeTextForBestFit = false;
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
        if (bg) bg->gameObject()->SetActive(true);
        co_await engine::WaitForSeconds{spaceTime};
    }
    co_await engine::NextFrame{};
    UIManager::CloseWindow<TalkView>(true);
}
