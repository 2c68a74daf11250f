#include "platform/ui/TextField.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"

namespace arc {

namespace {
Handle<TextField>& EditingSlot() {
    static Handle<TextField> editing;
    return editing;
}

constexpr float CARET_BLINK_SECONDS = 0.5f;

// The next code point of `s` from `i` (advanced past it); U+FFFD for a broken sequence.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t c = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool Printable(char32_t c) { return c >= 0x20 && c != 0x7F && c != 0xFFFD && !(c >= 0x80 && c < 0xA0); }

Text* LabelOf(const GameObject& object) {
    GameObject* child = object.Child(0);
    return child ? child->GetComponent<Text>() : nullptr;
}
}  // namespace

TextField* TextField::Editing() { return EditingSlot().Get(); }

void TextField::Awake() {
    onClick.AddListener(gameObject(), [this] { BeginEditing(); });
    ShowValue();
}

bool TextField::IsEditing() const { return Editing() == this; }

void TextField::BeginEditing() {
    // A finger on the screen in the frame the field takes the keys: a tap gave them to it.
    const bool byTouch = Input::TouchCount() > 0;
    if (IsEditing()) {
        screenKeys = screenKeys || byTouch;
        return;
    }
    screenKeys = byTouch;
    TextField* before = Editing();
    EditingSlot() = Handle<TextField>(this);
    if (before) before->ShowValue();
    caretClock = 0.0f;
    caretShown = true;
    ShowValue();
}

void TextField::EndEditing() {
    if (!IsEditing()) return;
    EditingSlot() = Handle<TextField>();
    ShowValue();
}

void TextField::SetValue(std::string text) {
    value = std::move(text);
    ShowValue();
}

size_t TextField::Characters() const {
    size_t count = 0;
    for (size_t i = 0; i < value.size();) {
        NextCodePoint(value, i);
        ++count;
    }
    return count;
}

void TextField::Type(const std::string& utf8) {
    size_t count = Characters();
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = NextCodePoint(utf8, i);
        if (upperCase && c >= 'a' && c <= 'z') c = c - 'a' + 'A';
        if (!Printable(c) || (accepts && !accepts(c))) continue;
        if (count >= static_cast<size_t>(maxCharacters)) break;
        AppendUtf8(value, c);
        ++count;
    }
    ShowValue();
}

void TextField::Backspace() {
    if (value.empty()) return;
    size_t end = value.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    value.erase(end);
    ShowValue();
}

void TextField::Update() {
    if (!IsEditing()) return;
    if (!IsInteractable()) return EndEditing();
    if (!Input::TypedText().empty()) Type(Input::TypedText());
    if (Input::GetKeyDown(Key::Backspace)) Backspace();
    if (!Input::TypedText().empty() || Input::GetKeyDown(Key::Backspace)) screenKeys = false;
    if (Input::GetKeyDown(Key::Return)) onSubmit.Invoke(gameObject());
    caretClock += Time::UnscaledDeltaTime();
    if (caretClock >= CARET_BLINK_SECONDS) {
        caretClock = 0.0f;
        caretShown = !caretShown;
        ShowValue();
    }
}

void TextField::ShowValue() {
    const bool editing = IsEditing();
    if (GameObject* frame = gameObject().Child(1)) frame->SetActive(editing);
    Text* label = LabelOf(gameObject());
    if (!label) return;
    if (!labelColorKnown) {
        labelColor = label->color;
        labelColorKnown = true;
    }
    if (value.empty() && !editing) {
        label->text = placeholder;
        label->color = placeholderColor;
        return;
    }
    if (labelColorKnown) label->color = labelColor;
    // The caret is a bar, or a space as wide, so the text does not jump as it blinks.
    label->text = editing ? value + (caretShown ? "|" : " ") : value;
}

void TextField::OnDisable() {
    EndEditing();
    Button::OnDisable();
}

void TextField::OnDestroy() {
    if (IsEditing()) EditingSlot() = Handle<TextField>();
}

}  // namespace arc
