#include "presentation/OnScreenKeyboard.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"

namespace arc {

namespace {

constexpr float CELL_WIDTH = 1080.0f / OnScreenKeyboard::COLUMNS;
// The label outlines that go with the orange (on) and blue (off) shift faces.
constexpr Color SHIFT_ON_OUTLINE{0.55f, 0.24f, 0.02f, 1.0f};
constexpr Color SHIFT_OFF_OUTLINE{0.12f, 0.31f, 0.56f, 1.0f};

// The keys are all below U+0800: one or two bytes.
std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool Lower(char32_t c) { return (c >= 'a' && c <= 'z') || c == U'å' || c == U'ä' || c == U'ö'; }
// a-z and the Swedish å ä ö lie 0x20 above their capitals.
char32_t Upper(char32_t c) { return Lower(c) ? c - 0x20 : c; }

int Cells(char32_t key) {
    switch (key) {
        case OnScreenKeyboard::SPACE: return 4;
        case OnScreenKeyboard::BACKSPACE:
        case OnScreenKeyboard::DONE: return 2;
        default: return 1;
    }
}

bool Takes(const TextField& field, char32_t c) {
    if (!field.accepts) return true;
    return field.accepts(c) || (Lower(c) && field.accepts(Upper(c)));
}

bool TakesLetters(const TextField& field) {
    for (char32_t c = 'a'; c <= 'z'; ++c)
        if (Takes(field, c)) return true;
    return false;
}

void SetLabel(GameObject& key, const std::string& text) {
    GameObject* label = key.ChildCount() > 0 ? key.Child(key.ChildCount() - 1) : nullptr;
    if (Text* t = label ? label->GetComponent<Text>() : nullptr) t->text = text;
}

}  // namespace

const std::vector<std::u32string>& OnScreenKeyboard::Rows() {
    static const std::vector<std::u32string> rows = {
        U"1234567890",
        U"qwertyuiop",
        U"asdfghjklö",
        std::u32string(1, SHIFT) + U"zxcvbnmåä",
        std::u32string(U"-_") + SPACE + BACKSPACE + DONE,
    };
    return rows;
}

void OnScreenKeyboard::Awake() {
    panel = Handle<GameObject>(gameObject().FindInSubtree("KeyboardPanel"));
    characterModel = Handle<GameObject>(gameObject().FindInSubtree("CharacterKey"));
    if (!panel) return;
    const struct {
        const char* name;
        char32_t key;
    } specials[] = {{"ShiftKey", SHIFT}, {"BackspaceKey", BACKSPACE}, {"SpaceKey", SPACE}, {"DoneKey", DONE}};
    for (const auto& special : specials)
        if (GameObject* key = panel->FindChild(special.name))
            if (Button* button = key->GetComponent<Button>())
                button->onClick.AddListener(gameObject(), [this, k = special.key] { PressKey(k); });
}

bool OnScreenKeyboard::IsShown() const { return panel && panel->ActiveSelf(); }

TextField* OnScreenKeyboard::Field() const { return IsShown() ? field.Get() : nullptr; }

void OnScreenKeyboard::Update() {
    TextField* editing = TextField::Editing();
    const bool wanted = editing && editing->WantsScreenKeyboard();
    if (!wanted) {
        if (IsShown()) Hide();
        return;
    }
    if (!IsShown() || field.Get() != editing) return Show(*editing);
    if (TappedElsewhere()) {
        editing->EndEditing();
        Hide();
    }
}

// A finger lifted away from the keys and the field: the player has moved on (the tap itself
// has already reached what it pressed, and nothing moves under a finger still down).
bool OnScreenKeyboard::TappedElsewhere() const {
    const auto inside = [](const GameObject* o, Vec2 p) {
        if (!o || !o->rectTransform()) return false;
        Vec2 c[4];
        o->rectTransform()->WorldCorners(c);
        return p.x >= c[0].x && p.x <= c[2].x && p.y >= c[0].y && p.y <= c[2].y;
    };
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.phase != TouchPhase::Ended) continue;
        const TextField* target = field.Get();
        if (!inside(panel.Get(), touch.position) && !(target && inside(&target->gameObject(), touch.position))) return true;
    }
    return false;
}

void OnScreenKeyboard::OnDisable() {
    if (IsShown()) Hide();
}

void OnScreenKeyboard::Show(TextField& target) {
    if (!panel) return;
    PutDown();
    field = Handle<TextField>(&target);
    Build(target);
    if (GameObject* key = panel->FindChild("ShiftKey")) SetLabel(*key, "⇧");
    if (GameObject* key = panel->FindChild("BackspaceKey")) SetLabel(*key, "⌫");
    if (GameObject* key = panel->FindChild("SpaceKey")) SetLabel(*key, Language::Instance().GetPhrase("KEYBOARD_SPACE"));
    if (GameObject* key = panel->FindChild("DoneKey")) SetLabel(*key, Language::Instance().GetPhrase("KEYBOARD_DONE"));
    panel->SetActive(true);
    AutoShift();
    Lift(target);
}

void OnScreenKeyboard::Hide() {
    PutDown();
    if (panel) panel->SetActive(false);
    field = Handle<TextField>();
}

void OnScreenKeyboard::Build(const TextField& target) {
    for (const CharacterKey& old : characterKeys)
        if (old.key) World::Current().Destroy(old.key.Get());
    characterKeys.clear();

    const bool shiftUseful = !target.upperCase && TakesLetters(target);
    std::vector<std::u32string> rows;
    for (const std::u32string& row : Rows()) {
        std::u32string kept;
        for (char32_t key : row) {
            const bool special = key == SHIFT || key == BACKSPACE || key == DONE;
            if (key == SHIFT ? shiftUseful : (special || Takes(target, key))) kept += key;
        }
        // Backspace and done are always there, so only a character row can drop out.
        if (!kept.empty()) rows.push_back(kept);
    }

    for (const char* name : {"ShiftKey", "BackspaceKey", "SpaceKey", "DoneKey"})
        if (GameObject* key = panel->FindChild(name)) key->SetActive(false);
    const int rowCount = static_cast<int>(rows.size());
    for (int r = 0; r < rowCount; ++r) {
        const std::u32string& row = rows[static_cast<size_t>(r)];
        int cells = 0;
        for (char32_t key : row) cells += Cells(key);
        float cellX = (COLUMNS - cells) / 2.0f;
        const int fromBottom = rowCount - 1 - r;
        for (char32_t key : row) {
            GameObject* object = nullptr;
            switch (key) {
                case SHIFT: object = panel->FindChild("ShiftKey"); break;
                case BACKSPACE: object = panel->FindChild("BackspaceKey"); break;
                case SPACE: object = panel->FindChild("SpaceKey"); break;
                case DONE: object = panel->FindChild("DoneKey"); break;
                default:
                    if (!characterModel) break;
                    object = World::Current().Instantiate(*characterModel, panel.Get());
                    object->SetName("Key " + Utf8(key));
                    if (Button* button = object->GetComponent<Button>())
                        button->onClick.AddListener(*object, [this, key] { PressKey(key); });
                    characterKeys.push_back({Handle<GameObject>(object), key});
            }
            if (object) {
                PlaceKey(*object, cellX, fromBottom, Cells(key));
                object->SetActive(true);
            }
            cellX += static_cast<float>(Cells(key));
        }
    }
    if (RectTransform* rect = panel->rectTransform())
        rect->sizeDelta.y = 2.0f * PADDING + KEY_HEIGHT * static_cast<float>(rowCount);
}

void OnScreenKeyboard::PlaceKey(GameObject& key, float cellX, int rowFromBottom, int cells) const {
    RectTransform* rect = key.rectTransform();
    if (!rect) return;
    rect->anchorMin = rect->anchorMax = Vec2{0.0f, 0.0f};
    rect->pivot = Vec2{0.0f, 0.0f};
    rect->anchoredPosition = Vec2{cellX * CELL_WIDTH, PADDING + KEY_HEIGHT * static_cast<float>(rowFromBottom)};
    rect->sizeDelta = Vec2{CELL_WIDTH * static_cast<float>(cells), KEY_HEIGHT};
}

char32_t OnScreenKeyboard::Typed(char32_t c) const {
    const TextField* target = field.Get();
    return (shift || (target && target->upperCase)) ? Upper(c) : c;
}

void OnScreenKeyboard::ShowLetters() {
    for (const CharacterKey& k : characterKeys)
        if (k.key) SetLabel(*k.key, Utf8(Typed(k.character)));
    ShowShift();
}

// Shift turns orange while the next letter comes in capitals, and is a blue special key like
// backspace otherwise: on and off differ in colour, not only in brightness.
void OnScreenKeyboard::ShowShift() const {
    GameObject* key = panel ? panel->FindChild("ShiftKey") : nullptr;
    if (!key) return;
    GameObject* face = key->FindInSubtree("ShiftFace");
    if (Image* image = face ? face->GetComponent<Image>() : nullptr) {
        image->sprite = Resources::GetSprite(shift ? "ui/button-orange" : "ui/button-blue");
        image->color = Color::White();
    }
    GameObject* label = key->ChildCount() > 0 ? key->Child(key->ChildCount() - 1) : nullptr;
    if (Text* text = label ? label->GetComponent<Text>() : nullptr)
        text->outlineColor = shift ? SHIFT_ON_OUTLINE : SHIFT_OFF_OUTLINE;
}

// Capitals at the start of the field and of each word, as a name is written.
void OnScreenKeyboard::AutoShift() {
    const TextField* target = field.Get();
    const std::string& value = target ? target->Value() : std::string();
    shift = target && !target->upperCase && (value.empty() || value.back() == ' ' || value.back() == '-');
    ShowLetters();
}

void OnScreenKeyboard::PressKey(char32_t key) {
    TextField* target = Field();
    if (!target) return;
    switch (key) {
        case SHIFT:
            shift = !shift;
            ShowLetters();
            return;
        case DONE:
            if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
            target->EndEditing();
            Hide();
            return;
        case BACKSPACE: target->Backspace(); break;
        default: target->Type(Utf8(Typed(key)));
    }
    AutoShift();
}

// The part of the screen that holds the field (the child of the canvas it lies under) goes up
// until the field's lower edge clears the keyboard.
void OnScreenKeyboard::Lift(TextField& target) {
    RectTransform* fieldRect = target.gameObject().rectTransform();
    RectTransform* panelRect = panel ? panel->rectTransform() : nullptr;
    if (!fieldRect || !panelRect) return;
    GameObject* part = &target.gameObject();
    while (part->Parent() && part->Parent()->Parent()) part = part->Parent();
    if (part == &target.gameObject() || !part->rectTransform()) return;
    Vec2 fieldCorners[4], panelCorners[4];
    fieldRect->WorldCorners(fieldCorners);
    panelRect->WorldCorners(panelCorners);
    const float keyboardTop = panelCorners[1].y;
    float needed = std::max(0.0f, keyboardTop + FIELD_MARGIN - fieldCorners[0].y);
    // A button cut by the keyboard's top edge would peek out as a stray sliver: lift it clear
    // too, as long as the field stays on screen.
    float screenTop = fieldCorners[1].y + needed;
    if (RectTransform* canvasRect = part->Parent()->rectTransform()) {
        Vec2 canvasCorners[4];
        canvasRect->WorldCorners(canvasCorners);
        screenTop = canvasCorners[1].y;
    }
    std::vector<Button*> buttons;
    part->GetComponentsInChildren(buttons, false);
    // Lifting one clear can bring the next one up into the edge: the lowest cut one each round.
    for (size_t round = 0; round < buttons.size(); ++round) {
        float more = 0.0f;
        for (Button* button : buttons) {
            RectTransform* rect = button->gameObject().rectTransform();
            if (!rect) continue;
            Vec2 c[4];
            rect->WorldCorners(c);
            const float bottom = c[0].y + needed, top = c[1].y + needed;
            if (bottom >= keyboardTop || top <= keyboardTop) continue;  // wholly above or under the keys
            more = std::max(more, keyboardTop + FIELD_MARGIN / 2.0f - bottom);
        }
        if (more <= 0.0f || fieldCorners[1].y + needed + more > screenTop) break;
        needed += more;
    }
    if (needed <= 0.0f) return;
    lifted = Handle<GameObject>(part);
    liftedBy = needed;
    part->rectTransform()->anchoredPosition.y += needed;
}

void OnScreenKeyboard::PutDown() {
    if (GameObject* part = lifted.Get())
        if (RectTransform* rect = part->rectTransform()) rect->anchoredPosition.y -= liftedBy;
    lifted = Handle<GameObject>();
    liftedBy = 0.0f;
}

}  // namespace arc
