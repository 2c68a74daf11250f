#pragma once
// A one-line text entry: a button that, tapped (or pressed with Return under the keyboard
// focus), takes the keys until another field takes them or it is hidden. The characters come
// from the desktop's text input (Input::TypedText), Backspace removes the last one and Return
// calls onSubmit.
//
// A phone has no keys: a field that took the keys from a finger (its own tap, or the tap of a
// button that handed it the keys) asks for the game's on-screen keyboard (OnScreenKeyboard in
// presentation), which types through Type and Backspace. The first character typed on a
// physical keyboard sends the on-screen one away again.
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

    // Whether this field takes the keys and wants the on-screen keyboard for them.
    bool WantsScreenKeyboard() const { return IsEditing() && screenKeys; }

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
    bool screenKeys = false;
};

}  // namespace arc
