#pragma once
// The game's own keyboard for a phone (templates/OnScreenKeyboard): while a TextField wants it
// (a finger gave the field the keys; TextField::WantsScreenKeyboard), the keys of the characters
// that field takes come up along the bottom of the screen and type into it:
//
//   1 2 3 4 5 6 7 8 9 0
//   q w e r t y u i o p
//   a s d f g h j k l ö
//   ⇧ z x c v b n m å ä
//   - _ [  space  ] ⌫ Done
//
// Keys of characters the field does not take are left out and each row is centred, so a code
// field (capitals and digits) gets a smaller board without shift or space. Shift gives the next
// letter in capitals; it comes on by itself at the start of the field and of each word. Done,
// the back key, or a tap anywhere but on the keys and the field ends the typing. The screen part holding the field is lifted while the
// keyboard is up when the keyboard would cover the field, and put back after; it goes up further
// when a button of it would be cut by the keyboard's top edge (as long as the field stays on
// screen). Shift is orange while on and blue, like backspace, while off.
//
// The keys are named "Key <character>" (lower case), "ShiftKey", "BackspaceKey", "SpaceKey" and
// "DoneKey"; the panel is "KeyboardPanel".
#include <string>
#include <vector>

#include "platform/Component.h"

namespace arc {

class TextField;

class OnScreenKeyboard : public Component {
public:
    // The rows, top to bottom: characters, with the special keys as control characters.
    static constexpr char32_t SHIFT = U'\x01';
    static constexpr char32_t BACKSPACE = U'\x08';
    static constexpr char32_t SPACE = U' ';
    static constexpr char32_t DONE = U'\x0D';
    static const std::vector<std::u32string>& Rows();
    static constexpr int COLUMNS = 10;
    static constexpr float KEY_HEIGHT = 126.0f;  // canvas units: 48 CSS px on a 412 px wide phone
    static constexpr float PADDING = 15.0f;      // above and below the rows
    static constexpr float FIELD_MARGIN = 40.0f; // between a lifted field and the keyboard

    bool IsShown() const;
    // The field it types into while shown; null otherwise.
    TextField* Field() const;
    bool ShiftOn() const { return shift; }
    // What a tap on a key does (for the keys' buttons).
    void PressKey(char32_t key);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    struct CharacterKey {
        Handle<GameObject> key;
        char32_t character;
    };

    void Show(TextField& field);
    void Hide();
    void Build(const TextField& field);
    void PlaceKey(GameObject& key, float cellX, int rowFromBottom, int cells) const;
    void ShowLetters();
    void ShowShift() const;
    void AutoShift();
    bool TappedElsewhere() const;
    void Lift(TextField& field);
    void PutDown();
    char32_t Typed(char32_t c) const;

    Handle<GameObject> panel;
    Handle<GameObject> characterModel;
    Handle<TextField> field;
    std::vector<CharacterKey> characterKeys;
    Handle<GameObject> lifted;
    float liftedBy = 0.0f;
    bool shift = false;
};

}  // namespace arc
