/*
 * Edits a UTF-8 string at its end, one character at a time. Clicks, selection and submit only set
 * activatePending_; LateUpdate turns that into focus and, on later frames, runs ProcessTyping.
 * Typed characters go through Append and whole values through Assign, and both let Validate judge
 * each character against the text kept before it. DeactivateInputField closes the edit, restoring
 * originalText_ after a cancel. UpdateLabel must follow each change of text_, as the label holds
 * its own text.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"

namespace engine {
namespace {

// The lead byte's high bits give the length in bytes: 0xC3 >> 5 is 6, so two bytes.
size_t CharLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 6) return 2;
    if ((lead >> 4) == 14) return 3;
    if ((lead >> 3) == 30) return 4;
    return 1;  // a stray byte counts as one character
}

std::vector<std::string> SplitChars(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        // A character cut off at the end of the string yields just the bytes that are there.
        size_t n = std::min(CharLength(static_cast<unsigned char>(s[i])), s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

int CountChars(const std::string& s) {
    return static_cast<int>(SplitChars(s).size());
}

void PopChar(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    // Back over continuation bytes to the lead byte.
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// The visitor gets text_ itself, so a value written through it passes neither Validate nor the
// limit and fires no event.
void InputField::Fields(FieldVisitor& f) {
    SelectableFields(f);
    f.Field("text", text_);
    f.Field("characterLimit", characterLimit);
    f.Field("contentType", contentType);
    f.Field("lineType", lineType);
    f.Field("readOnly", readOnly);
    f.Field("asteriskChar", asteriskChar);
    f.Field("textComponent", textComponent);
    f.Field("placeholder", placeholder);
}

// The content type overrides lineType: a Name field stays on one line even when set to
// MultiLineNewline.
bool InputField::multiLine() const {
    bool free = contentType == ContentType::Standard || contentType == ContentType::Autocorrected;
    return free && lineType != LineType::SingleLine;
}

int InputField::caretPosition() const {
    return CountChars(text_);
}

// Judges one character by the text before it, so it fits only typing at the end. Callers must
// append the returned string rather than ch, since Name may change its case. Length and line
// breaks are left to the callers.
std::string InputField::Validate(ContentType type, const std::string& text, const std::string& ch) {
    if (ch.empty()) return "";
    char c = ch[0];
    bool ascii = ch.size() == 1;
    switch (type) {
        case ContentType::IntegerNumber:
        case ContentType::Pin:
        case ContentType::DecimalNumber: {
            if (!ascii) return "";
            if (IsDigit(c)) return ch;
            // A sign only in front.
            if (c == '-' && text.empty()) return ch;
            // One separator in all, point or comma: after "1.5" both are refused.
            if ((c == '.' || c == ',') && type == ContentType::DecimalNumber &&
                text.find_first_of(".,") == std::string::npos)
                return ch;
            return "";
        }
        case ContentType::Alphanumeric:
            return ascii && (IsAsciiLetter(c) || IsDigit(c)) ? ch : "";
        // Typing "mary o'NEIL" gives "Mary O'Neil": the N after the apostrophe is kept as typed,
        // and the letters after it go lower case.
        case ContentType::Name: {
            char prev = text.empty() ? '\0' : text.back();
            if (!ascii) return ch;  // a letter of another script, taken as it is
            if (IsAsciiLetter(c)) {
                // Words start upper case and go on lower case (after an apostrophe either is fine).
                bool startsWord = text.empty() || prev == ' ';
                if (startsWord)
                    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
                if (prev != '\'')
                    return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
                return ch;
            }
            // A space or apostrophe can't follow another one, and the text holds at most one
            // apostrophe.
            bool afterGap = prev == ' ' || prev == '\'';
            if (c == '\'' && !afterGap && text.find('\'') == std::string::npos) return ch;
            if (c == ' ' && !text.empty() && !afterGap) return ch;
            return "";
        }
        case ContentType::EmailAddress: {
            if (!ascii) return "";
            if (IsAsciiLetter(c) || IsDigit(c)) return ch;
            if (c == '@') return text.find('@') == std::string::npos ? ch : "";
            if (std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos) return ch;
            if (c == '.') return !text.empty() && text.back() == '.' ? "" : ch;
            return "";
        }
        default:
            return ch;
    }
}

void InputField::SetText(const std::string& value) {
    Assign(value, true);
}
void InputField::SetTextWithoutNotify(const std::string& value) {
    Assign(value, false);
}

// Refused characters don't count towards the limit, and later ones are judged as if they had never
// been there: "12a-3" as an IntegerNumber becomes "123".
void InputField::Assign(const std::string& value, bool notify) {
    std::string result;
    int count = 0;
    for (const std::string& ch : SplitChars(value)) {
        if (characterLimit > 0 && count >= characterLimit) break;
        // Built by length because the literal "\0" would compare as an empty string.
        if (ch == std::string(1, '\0')) continue;
        if (!multiLine() && (ch == "\n" || ch == "\r" || ch == "\t")) continue;
        std::string accepted = Validate(contentType, result, ch);
        if (accepted.empty()) continue;
        result += accepted;
        ++count;
    }
    if (result == text_) {
        UpdateLabel();
        return;
    }
    // Text and label are updated before the event, so a listener sees the new state.
    text_ = std::move(result);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

// Takes one typed character and returns whether it was kept. Unlike Assign, it refuses tabs even
// in a multi-line field.
bool InputField::Append(const std::string& ch) {
    if (characterLimit > 0 && CountChars(text_) >= characterLimit) return false;
    unsigned char lead = static_cast<unsigned char>(ch[0]);
    if (ch == "\n") {
        if (!multiLine() || lineType != LineType::MultiLineNewline) return false;
    } else if (ch.size() == 1 && (lead < 0x20 || lead == 0x7F)) {
        return false;  // tabs and other control characters
    }
    std::string accepted = Validate(contentType, text_, ch);
    if (accepted.empty()) return false;
    text_ += accepted;
    UpdateLabel();
    onValueChanged.Invoke(text_);
    return true;
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    activatePending_ = true;
}

// Also drops an activation still waiting. A field that is not interactable ends its edit without
// onEndEdit, and a cancel then leaves the typed text in place.
void InputField::DeactivateInputField() {
    activatePending_ = false;
    if (!focused_) return;
    // Cleared before any event fires, so a listener that calls this method again returns early.
    focused_ = false;
    if (IsInteractable()) {
        // Going through SetText means that undoing typed changes also fires onValueChanged, ahead
        // of onEndEdit.
        if (wasCanceled_) SetText(originalText_);
        wasCanceled_ = false;
        UpdateLabel();
        onEndEdit.Invoke(text_);
    }
    wasCanceled_ = false;
    UpdateLabel();
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    // Return on a selected field that is not being edited starts editing; while editing, LateUpdate
    // takes the key.
    if (!focused_) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::LateUpdate() {
    if (activatePending_) {
        activatePending_ = false;
        // Selecting the object below can lead to OnSelect, which sets activatePending_ again. The
        // next LateUpdate clears it here without taking a new originalText_, as the field is
        // already focused.
        if (!focused_ && IsInteractable()) {
            // Typing starts with the next frame's text.
            focused_ = true;
            originalText_ = text_;
            wasCanceled_ = false;
            if (EventSystem* es = EventSystem::current();
                es && es->currentSelectedGameObject() != gameObject())
                es->SetSelectedGameObject(gameObject());
            UpdateLabel();
            // Leaves this frame's keys alone; the Return that started the edit through OnSubmit
            // would otherwise end it at once.
            return;
        }
    }
    if (focused_) ProcessTyping();
}

// The order matters: Escape comes first and discards the frame's typed text, Backspace acts on the
// text from earlier frames, and Return comes last so that characters typed in the same frame are
// part of the edit. A read-only field still answers Escape and Return.
void InputField::ProcessTyping() {
    if (!IsInteractable()) return;
    // Tells, after each event, whether a listener has destroyed this field.
    Ref<InputField> self(this);
    if (Input::GetKeyDown(KeyCode::Escape)) {
        wasCanceled_ = true;
        DeactivateInputField();
        return;
    }
    if (!readOnly) {
        if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
            PopChar(text_);
            UpdateLabel();
            onValueChanged.Invoke(text_);
            if (!self || !focused_) return;
        }
        for (const std::string& ch : SplitChars(Input::TextInput())) {
            Append(ch);
            // A listener may end the edit or destroy the field.
            if (!self || !focused_) return;
        }
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
        // Both checks are needed, since lineType may ask for new lines under a content type that
        // allows one line only. MultiLineSubmit ends the edit here, as SingleLine does.
        if (lineType == LineType::MultiLineNewline && multiLine()) {
            if (!readOnly) Append("\n");
        } else {
            DeactivateInputField();
        }
    }
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) {
        if (Masked()) {
            std::string shown;
            // Counts characters, not bytes, so a two-byte letter shows one asterisk.
            int n = CountChars(text_);
            for (int i = 0; i < n; ++i) shown += asteriskChar;
            label->SetText(shown);
        } else {
            label->SetText(text_);
        }
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

}  // namespace engine
