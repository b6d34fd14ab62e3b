#pragma once
// A field the player types into. Tapping it (or ActivateInputField) focuses it from the next
// LateUpdate; while focused it takes the frame's typed text (Input::TextInput), Backspace and Return
// in its LateUpdate. The caret is always at the end. Return ends a single-line edit and Escape cancels
// one (the text goes back to what it was); either way onEndEdit hears the text.
#include <string>

#include "engine/core/Event.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_COMPONENT(InputField)
    // What may be typed: numbers, letters and digits, names (words capitalised), e-mail addresses;
    // passwords and pins are shown as asterisks. Every type but Standard and Autocorrected is one line.
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8
    };
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    Ref<Text> textComponent;
    // Shown while the text is empty.
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // in characters; 0 for none
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    std::string asteriskChar = "*";
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;
    void Fields(FieldVisitor& f);

    const std::string& text() const { return text_; }
    // Keeps what the content type and the limit allow; fires onValueChanged when the text changes.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool isFocused() const { return focused_; }
    bool multiLine() const;
    // In characters.
    int caretPosition() const;
    // Focuses the field from the next LateUpdate (when it is interactable).
    void ActivateInputField();
    // Ends editing now; onEndEdit hears the text.
    void DeactivateInputField();
    // Shows the text (or asterisks) in the text component, and the placeholder when it is empty.
    void ForceLabelUpdate() { UpdateLabel(); }

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The character `ch` (one UTF-8 character) as typed at the end of `text` under a content type: the
    // character itself, another case of it, or empty when it is refused.
    static std::string Validate(ContentType type, const std::string& text, const std::string& ch);

private:
    void Assign(const std::string& value, bool notify);
    void ProcessTyping();
    bool Append(const std::string& ch);
    void UpdateLabel();
    bool Masked() const { return contentType == ContentType::Password || contentType == ContentType::Pin; }

    std::string text_;
    std::string originalText_;
    bool focused_ = false;
    bool activatePending_ = false;
    bool wasCanceled_ = false;
};

}  // namespace engine
