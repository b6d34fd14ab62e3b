#include "engine/platform/DesktopPanels.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/StringFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Above every canvas of the game.
constexpr int kSortingOrder = 30000;

// The panels' own look: a dark placeholder with light text, an orange close button; a cream question box.
const Color kAdvertBackground{0.13f, 0.15f, 0.20f, 1.0f};
const Color kAdvertFrame{0.22f, 0.25f, 0.33f, 1.0f};
const Color kAdvertText{0.96f, 0.96f, 0.96f, 1.0f};
const Color kAdvertAccent{0.98f, 0.78f, 0.25f, 1.0f};
const Color kCloseButton{0.93f, 0.45f, 0.18f, 1.0f};
const Color kQuitBackdrop{0.0f, 0.0f, 0.0f, 0.55f};
const Color kQuitBox{0.99f, 0.96f, 0.90f, 1.0f};
const Color kQuitText{0.20f, 0.16f, 0.12f, 1.0f};
const Color kYesButton{0.80f, 0.30f, 0.25f, 1.0f};
const Color kNoButton{0.30f, 0.60f, 0.35f, 1.0f};

RectTransform* Rect(GameObject* go) {
    return static_cast<RectTransform*>(go->transform());
}

GameObject* Child(GameObject* parent, const std::string& name) {
    return GameObject::NewWith<RectTransform>(name, parent->transform());
}

// A child stretched over its parent's rect, minus an inset on every side.
GameObject* Filling(GameObject* parent, const std::string& name, float inset = 0) {
    GameObject* go = Child(parent, name);
    RectTransform* rt = Rect(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({inset, inset});
    rt->SetOffsetMax({-inset, -inset});
    return go;
}

// A child of a fixed size, its centre at a fraction of the parent's rect plus an offset.
GameObject* Placed(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 offset,
                   Vector2 size) {
    GameObject* go = Child(parent, name);
    RectTransform* rt = Rect(go);
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(offset);
    return go;
}

Image* Fill(GameObject* go, Color color) {
    Image* image = go->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* Label(GameObject* go, const std::string& text, int size, Color color, bool bold = false) {
    Text* label = go->AddComponent<Text>();
    label->font = Font::Default();
    label->fontSize = size;
    label->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = color;
    label->raycastTarget = false;
    label->SetText(text);
    return label;
}

void AddButton(GameObject* go, Color color, const std::string& text, Color textColor,
               std::function<void()> onClick) {
    // Made while inactive, so that the button's first tint is its own colours.
    go->SetActive(false);
    Image* face = Fill(go, color);
    Button* button = go->AddComponent<Button>();
    button->targetGraphic = face;
    // The tint multiplies the face's colour: untinted at rest, a darker shade of it when pressed.
    button->colors.normalColor = Color::White();
    button->colors.highlightedColor = Color::White();
    button->colors.selectedColor = Color::White();
    button->colors.pressedColor = {0.8f, 0.8f, 0.8f, 1};
    button->onClick.Add(std::move(onClick));
    Label(Filling(go, "Label"), text, 52, textColor, true);
    go->SetActive(true);
}

// A root canvas over the whole screen, above the game, kept across scene loads.
GameObject* Root(const std::string& name) {
    GameObject* root = GameObject::NewWith<RectTransform>(name);
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0;
    root->AddComponent<GraphicRaycaster>();
    // Taps need an event system; a scene without UI of its own has none.
    if (!EventSystem::current()) Child(root, "EventSystem")->AddComponent<EventSystem>();
    Object::DontDestroyOnLoad(root);
    return root;
}

}  // namespace

void DesktopPanel::Update() {
    if (secondsLeft <= 0) return;
    secondsLeft -= Time::UnscaledDeltaTime();
    if (secondsLeft > 1e-4f) {
        ShowCountdown();
        return;
    }
    secondsLeft = 0;
    ShowCountdown();
    // Taken out first: the callback usually destroys this panel.
    std::function<void()> timeUp = std::move(onTimeUp);
    onTimeUp = nullptr;
    if (timeUp) timeUp();
}

void DesktopPanel::ShowCountdown() {
    Text* text = countdown.Get();
    if (!text || countdownFormat.empty()) return;
    text->SetText(Format(countdownFormat, static_cast<int>(std::ceil(secondsLeft - 1e-4f))));
}

GameObject* DesktopPanels::ShowAdvert(const Advert& advert) {
    GameObject* root = Root(kAdvertName);
    // The whole screen is the advert's: nothing under it takes a tap.
    GameObject* panel = Filling(root, "Panel");
    Fill(panel, kAdvertBackground);
    GameObject* frame = Placed(panel, "Frame", {0.5f, 0.5f}, {0, 40}, {900, 900});
    Fill(frame, kAdvertFrame)->raycastTarget = false;
    Label(Placed(frame, "Mark", {0.5f, 0.5f}, {0, 0}, {800, 300}), "AD", 220, kAdvertAccent, true);

    Label(Placed(panel, "Title", {0.5f, 1}, {0, -380}, {1000, 200}), advert.title, 72, kAdvertText, true);
    Label(Placed(panel, "Note", {0.5f, 1}, {0, -540}, {1000, 120}), advert.note, 40, kAdvertText);
    Text* countdown =
        Label(Placed(panel, "Countdown", {0.5f, 0}, {0, 420}, {1000, 100}), "", 56, kAdvertAccent, true);
    AddButton(Placed(panel, "Close", {1, 1}, {-170, -150}, {260, 130}), kCloseButton, "Close", kAdvertText,
              advert.onClose);

    DesktopPanel* timer = root->AddComponent<DesktopPanel>();
    timer->secondsLeft = advert.seconds;
    timer->countdownFormat = advert.countdownFormat;
    timer->countdown = countdown;
    timer->onTimeUp = advert.onTimeUp;
    timer->ShowCountdown();
    return root;
}

GameObject* DesktopPanels::ShowQuitQuestion(std::function<void()> onYes, std::function<void()> onNo) {
    GameObject* root = Root(kQuitName);
    root->AddComponent<DesktopPanel>();
    // The game stays in sight behind the question, but takes no tap while it is asked.
    Fill(Filling(root, "Backdrop"), kQuitBackdrop);
    GameObject* box = Placed(root, "Box", {0.5f, 0.5f}, {0, 0}, {820, 460});
    Fill(box, kQuitBox);
    Label(Placed(box, "Question", {0.5f, 1}, {0, -120}, {760, 120}), "Quit the game?", 64, kQuitText, true);
    AddButton(Placed(box, "No", {0.5f, 0}, {-190, 110}, {320, 130}), kNoButton, "No", kQuitBox,
              std::move(onNo));
    AddButton(Placed(box, "Yes", {0.5f, 0}, {190, 110}, {320, 130}), kYesButton, "Yes", kQuitBox,
              std::move(onYes));
    return root;
}

void DesktopPanels::Close(GameObject* panel) {
    if (panel) Object::Destroy(panel);
}

}  // namespace engine
