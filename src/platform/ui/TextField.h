#pragma once
// A one-line text entry: a button that, tapped (or pressed with Return under the keyboard
// focus), takes the keys until another field takes them or it is hidden. The game has no
// on-screen keyboard: the characters come from the desktop's text input (Input::TypedText),
// Backspace removes the last one and Return calls onSubmit.
//
// The label is the Text of its first child: the text and a caret while it takes the keys, else
// the text, or `placeholder` in placeholderColor when there is none. A second child, when there
// is one, is the frame that marks the field taking the keys: shown only then. A typed character is kept
// only when `accepts` takes it (all printable ones when unset), at most maxCharacters of them;
// upperCase turns a-z into A-Z first (for codes). Setting the text in code is not filtered.
#include <functional>
#include <string>

#include "platform/ui/Button.h"

namespace arc {

class Text;

class TextField : public Button {
public:
    int maxCharacters = 16;
    bool upperCase = false;
    std::string placeholder;
    Color placeholderColor{0.45f, 0.5f, 0.6f, 1.0f};
    // One character as a Unicode code point.
    std::function<bool(char32_t)> accepts;
    UiEvent<> onSubmit;

    const std::string& Value() const { return value; }
    void SetValue(std::string text);
    bool IsEditing() const;
    void BeginEditing();
    void EndEditing();
    // As typing would: each character of `utf8` through the rules above.
    void Type(const std::string& utf8);
    void Backspace();

    // The field taking the keys now; null when none.
    static TextField* Editing();

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowValue();
    size_t Characters() const;

    std::string value;
    Color labelColor = Color::White();
    bool labelColorKnown = false;
    float caretClock = 0.0f;
    bool caretShown = false;
};

}  // namespace arc
