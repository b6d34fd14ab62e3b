/*
 * Sends typed text, keys and taps to an InputField on a small canvas and checks its text, label,
 * placeholder, focus and the events it raises. Input is queued and takes effect in the next frame,
 * so the Type, Key and Tap helpers each end by running one. A field takes text only while focused,
 * which is why tests call Focus or tap it before typing. Changes and finished edits are logged in
 * two lists that the tests compare or clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A 600 x 100 field in the middle of a 1080 x 1920 overlay canvas, with a label and a placeholder.
class UiInputFieldTest : public enginetest::EngineTest {
protected:
    // The tap positions in the tests rest on this size: 1080 / 2 = 540 and 1920 / 2 = 960 is the
    // middle of the field.
    void Configure(EngineOptions& o) override {
        o.screenWidth = 1080;
        o.screenHeight = 1920;
    }
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* canvas = GameObject::NewWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        GameObject::New("EventSystem")->AddComponent<EventSystem>();
        GameObject* go = GameObject::NewWith<RectTransform>("Field", canvas->transform());
        // transform() returns the base type, and NewWith created a RectTransform, so the cast
        // succeeds. The field covers x 240 to 840 and y 910 to 1010.
        dynamic_cast<RectTransform*>(go->transform())->SetSizeDelta({600, 100});
        // The Image is what a tap hits; the two texts inside the field have raycastTarget turned
        // off so that they do not take it.
        go->AddComponent<Image>();
        label = GameObject::NewWith<RectTransform>("Text", go->transform())->AddComponent<Text>();
        label->raycastTarget = false;
        placeholder =
            GameObject::NewWith<RectTransform>("Placeholder", go->transform())->AddComponent<Text>();
        placeholder->SetText("Your name");
        placeholder->raycastTarget = false;
        field = go->AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = placeholder;
        field->onValueChanged.Add([this](std::string s) { changes.push_back(s); });
        field->onEndEdit.Add([this](std::string s) { endEdits.push_back(s); });
        Frames(1);
    }
    // Activation takes hold during the next frame and not in the call. A failed ASSERT leaves this
    // helper but not the test that called it.
    void Focus() {
        field->ActivateInputField();
        Frames(1);
        ASSERT_TRUE(field->isFocused());
    }
    static void Type(const std::string& s) {
        Input::AppendTextInput(s);
        Frames(1);
    }
    static void Key(KeyCode k) {
        Input::TapKey(k);
        Frames(1);
    }
    // Press and release fall in the same frame and still have to count as a click. The position is
    // set first, so both happen at p.
    static void Tap(Vector2 p) {
        Input::SetMousePosition(p);
        Input::SetMouseButton(0, true);
        Input::SetMouseButton(0, false);
        Frames(1);
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> endEdits;
};

TEST_F(UiInputFieldTest, TypingAddsAtTheEndAndReturnEndsTheEdit) {
    Type("x");
    EXPECT_EQ(field->text(), "") << "not focused yet";
    Focus();
    Type("ab");
    Type("\xC3\xA9");  // é, two bytes
    EXPECT_EQ(field->text(), "ab\xC3\xA9");
    // One event per character, even though "ab" arrived in a single frame. The caret counts
    // characters too: 3, for a text of four bytes.
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "ab\xC3\xA9"}));
    EXPECT_EQ(field->caretPosition(), 3);
    EXPECT_EQ(label->text(), "ab\xC3\xA9");
    EXPECT_FALSE(placeholder->Enabled());

    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "ab") << "one character, not one byte";
    Key(KeyCode::Backspace);
    Key(KeyCode::Backspace);
    // One Backspace more than there are characters; on an empty field it changes nothing.
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->Enabled());

    Type("Hi");
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(endEdits, std::vector<std::string>{"Hi"});
    Type("zz");
    EXPECT_EQ(field->text(), "Hi");
}

TEST_F(UiInputFieldTest, TypedTextLastsOneFrame) {
    Input::AppendTextInput("a");
    Input::AppendTextInput("b");
    // Appended text is not readable until the next frame begins. Both pieces then show up joined,
    // and the frame after that clears them.
    EXPECT_EQ(Input::TextInput(), "");
    Frames(1);
    EXPECT_EQ(Input::TextInput(), "ab");
    Frames(1);
    EXPECT_EQ(Input::TextInput(), "");
}

struct ContentCase {
    const char* name;
    InputField::ContentType type;
    // What is typed, what the field keeps and what the label shows; the last two differ for masked
    // types.
    const char* typed;
    const char* text;
    const char* shown;
};

// Characters that do not fit are dropped one by one and the rest stays. Integer keeps a minus in
// first place alone, so "-12-3a4" gives "-1234". Name drops the leading space, joins double
// spaces, fixes the capitals and keeps one apostrophe in a word. Email drops the second @, the
// repeated dot and the space. Password keeps its space, so seven characters show seven stars.
const ContentCase kContentCases[] = {
    {"Standard", InputField::ContentType::Standard, "Hi there!", "Hi there!", "Hi there!"},
    {"Integer", InputField::ContentType::IntegerNumber, "-12-3a4", "-1234", "-1234"},
    {"Decimal", InputField::ContentType::DecimalNumber, "3.1,4-5", "3.145", "3.145"},
    {"Alphanumeric", InputField::ContentType::Alphanumeric, "ab c_9!\xC3\xA9", "abc9", "abc9"},
    {"Name", InputField::ContentType::Name, " jOHN  o'ne'il x", "John O'neil X", "John O'neil X"},
    {"Email", InputField::ContentType::EmailAddress, "a@b@c..d e", "a@bc.de", "a@bc.de"},
    {"Password", InputField::ContentType::Password, "se cret", "se cret", "*******"},
    {"Pin", InputField::ContentType::Pin, "12a34", "1234", "****"},
};

class UiInputFieldContentTest : public UiInputFieldTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(UiInputFieldContentTest, KeepsWhatTheContentTypeAllows) {
    const ContentCase& c = GetParam();
    field->contentType = c.type;
    Focus();
    Type(c.typed);
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(label->text(), c.shown);
    // Text set by code goes through the same rules.
    field->DeactivateInputField();
    // Emptied first, because the typed text is still there and would satisfy the last check even
    // if SetText did nothing.
    field->SetText("");
    field->SetText(c.typed);
    EXPECT_EQ(field->text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, UiInputFieldContentTest, ::testing::ValuesIn(kContentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiInputFieldTest, CharacterLimitCountsCharacters) {
    const std::string sun = "\xE6\x97\xA5", book = "\xE6\x9C\xAC", word = "\xE8\xAA\x9E", te = "\xE3\x83\x86";
    field->characterLimit = 3;
    Focus();
    Type(sun + book + word + te);
    EXPECT_EQ(field->text(), sun + book + word) << "three characters of three bytes each";
    // Backspace frees one place of three, so "a" fits and "b" is dropped.
    Key(KeyCode::Backspace);
    Type("ab");
    EXPECT_EQ(field->text(), sun + book + "a");

    // Forgets the events from typing. SetText cuts to the limit before it notifies, so listeners
    // get "123" and not the six digits.
    changes.clear();
    field->SetText("123456");
    EXPECT_EQ(field->text(), "123");
    EXPECT_EQ(changes, std::vector<std::string>{"123"});
    field->SetTextWithoutNotify("45");
    EXPECT_EQ(field->text(), "45");
    EXPECT_EQ(label->text(), "45");
    EXPECT_EQ(changes.size(), 1u);
    field->SetText("45");
    EXPECT_EQ(changes.size(), 1u) << "no change, no call";
}

TEST_F(UiInputFieldTest, LinesFollowTheLineType) {
    field->SetText("one\ntwo");
    EXPECT_EQ(field->text(), "onetwo") << "a single-line field keeps no line breaks";

    // Changing the line type leaves the existing text alone. Return now adds a break at the end
    // instead of finishing the edit.
    field->lineType = InputField::LineType::MultiLineNewline;
    Focus();
    Key(KeyCode::Return);
    Type("3");
    EXPECT_EQ(field->text(), "onetwo\n3");
    EXPECT_TRUE(field->isFocused());

    // A multi-line type is one line all the same for numbers.
    field->DeactivateInputField();
    field->contentType = InputField::ContentType::IntegerNumber;
    field->SetText("");
    Focus();
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
}

TEST_F(UiInputFieldTest, TapFocusesTapElsewhereEndsAndEscapeCancels) {
    field->SetText("Hi");
    // The middle of the field; the tap at (50, 50) further down is outside it and ends the edit.
    Tap({540, 960});
    ASSERT_TRUE(field->isFocused()) << "focused in the LateUpdate of the tap's frame";
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), field->gameObject());
    Type("!");
    Tap({50, 50});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(endEdits, std::vector<std::string>{"Hi!"});

    Tap({540, 960});
    Type("xyz");
    // Escape goes back to the text this edit began with, "Hi!", and not to the "Hi" set at the
    // start of the test.
    Key(KeyCode::Escape);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "Hi!");
    EXPECT_EQ(endEdits.back(), "Hi!");

    // Not interactable: neither a tap nor code focuses it.
    field->SetInteractable(false);
    Tap({540, 960});
    field->ActivateInputField();
    // Activation is delayed, so frames have to pass before its absence means anything.
    Frames(2);
    EXPECT_FALSE(field->isFocused());
}

}  // namespace
