#include "shell/OnlineAccountPanel.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "player/SaveHandler.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/OnScreenKeyboard.h"
#if ARC_HAVE_ONLINE_SERVICES
#include "platform/services/OnlineGameServices.h"
#endif

namespace arc {

namespace {
Handle<OnlineAccountPanel>& InstanceSlot() {
    static Handle<OnlineAccountPanel> instance;
    return instance;
}

double NowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Phrase(const char* id, const PhraseParameter& p = {}) { return Language::Instance().GetPhrase(id, p); }

GameObject* Find(const char* name) { return World::Current().Find(name); }

template <class T>
T* Part(const char* name) {
    GameObject* object = Find(name);
    return object ? object->GetComponent<T>() : nullptr;
}

void SetInteractable(const char* name, bool on) {
    if (Button* button = Part<Button>(name)) button->interactable = on;
}

void ClickCommon() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
}

// The reasons arcrally-server gives for a name or a code, and the phrase each reads as.
struct KnownReason {
    const char* start;
    const char* phraseId;
};
constexpr KnownReason KNOWN_REASONS[] = {
    {"a name has at most", "ONLINE_NAME_TOO_LONG"},
    {"a name has at least", "ONLINE_NAME_TOO_SHORT"},
    {"a name has only", "ONLINE_NAME_CHARACTERS"},
    {"a name starts with", "ONLINE_NAME_ENDS"},
    {"a name ends with", "ONLINE_NAME_ENDS"},
    {"a name has no two separators", "ONLINE_NAME_SEPARATORS"},
    {"that name is reserved", "ONLINE_NAME_RESERVED"},
    {"another player has that name", "ONLINE_NAME_TAKEN"},
    {"\"code\" must be", "ONLINE_CODE_FORMAT"},
    {"that code is unknown", "ONLINE_CODE_UNKNOWN"},
    {"the server does not answer", "ONLINE_NO_ANSWER"},
    {"not signed in", "ONLINE_NOT_SIGNED_IN"},
    {"too many requests", "ONLINE_TOO_MANY"},
};
}  // namespace

OnlineAccountPanel* OnlineAccountPanel::Instance() { return InstanceSlot().Get(); }

OnlineGameServices* OnlineAccountPanel::Online() {
#if ARC_HAVE_ONLINE_SERVICES
    return dynamic_cast<OnlineGameServices*>(&GameServices::Instance());
#else
    return nullptr;
#endif
}

std::string OnlineAccountPanel::ReasonText(const std::string& serverReason) {
    for (const KnownReason& known : KNOWN_REASONS)
        if (serverReason.rfind(known.start, 0) == 0) return Phrase(known.phraseId);
    return Phrase("ONLINE_REFUSED", serverReason);
}

bool OnlineAccountPanel::NameCharacter(char32_t c) {
    const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    const bool swedish = c == U'å' || c == U'ä' || c == U'ö' || c == U'Å' || c == U'Ä' || c == U'Ö';
    return ascii || swedish || c == ' ' || c == '-' || c == '_';
}

bool OnlineAccountPanel::CodeCharacter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

void OnlineAccountPanel::Awake() {
    InstanceSlot() = Handle<OnlineAccountPanel>(this);
    openButton = Handle<GameObject>(gameObject().Child(0));
    panel = Handle<GameObject>(gameObject().Child(1));
}

void OnlineAccountPanel::Start() {
    if (openButton) openButton->SetActive(Online() != nullptr);
    if (TextField* field = NameField()) {
        field->accepts = NameCharacter;
        field->onSubmit.AddListener(gameObject(), [this] { OnChangeNameClicked(); });
    }
    if (TextField* field = CodeField()) {
        field->accepts = CodeCharacter;
        field->onSubmit.AddListener(gameObject(), [this] { OnJoinClicked(); });
    }
    if (panel) panel->SetActive(false);
}

void OnlineAccountPanel::OnDestroy() {
    if (Instance() == this) InstanceSlot() = Handle<OnlineAccountPanel>();
}

bool OnlineAccountPanel::IsOpen() const { return panel && panel->ActiveInHierarchy(); }

TextField* OnlineAccountPanel::NameField() const { return Part<TextField>("NameField"); }
TextField* OnlineAccountPanel::CodeField() const { return Part<TextField>("CodeField"); }

std::string OnlineAccountPanel::LabelText(const char* name) const {
    const Text* text = Part<Text>(name);
    if (!text) {
        GameObject* object = Find(name);
        GameObject* child = object ? object->Child(0) : nullptr;
        text = child ? child->GetComponent<Text>() : nullptr;
    }
    return text ? text->text : "";
}

void OnlineAccountPanel::SetLabel(const char* name, const std::string& text) {
    if (Text* label = Part<Text>(name)) label->text = text;
}

void OnlineAccountPanel::OnOpenClicked() {
    if (!Online() || !panel) return;
    ClickCommon();
    hiddenWhileOpen.clear();
    if (GameObject* screen = gameObject().Parent())
        for (size_t i = 0; i < screen->ChildCount(); ++i) {
            GameObject* part = screen->Child(i);
            // The keyboard stays: it serves the panel's own fields.
            if (part == &gameObject() || !part->ActiveSelf() || part->GetComponent<OnScreenKeyboard>()) continue;
            part->SetActive(false);
            hiddenWhileOpen.emplace_back(part);
        }
    if (openButton) openButton->SetActive(false);
    panel->SetActive(true);
    if (TextField* field = NameField()) {
        field->placeholder = Phrase("ONLINE_NAME_PLACEHOLDER");
        field->SetValue(Online()->PlayerName());
    }
    if (TextField* field = CodeField()) {
        field->placeholder = Phrase("ONLINE_CODE_PLACEHOLDER");
        field->SetValue("");
    }
    if (GameObject* entry = Find("CodeEntry")) entry->SetActive(false);
    SetLabel("NameStatus", "");
    SetLabel("CodeStatus", "");
    SetLabel("PairCode", "");
    SetLabel("PairExpiry", "");
    SetLabel("PairHint", "");
    pairCodeShown = false;
    Refresh();
}

void OnlineAccountPanel::OnCloseClicked() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
    if (panel) panel->SetActive(false);
    for (const Handle<GameObject>& part : hiddenWhileOpen)
        if (part) part->SetActive(true);
    hiddenWhileOpen.clear();
    if (openButton) openButton->SetActive(Online() != nullptr);
}

// The buttons that need the account wait while a request is out, or while signed out.
void OnlineAccountPanel::Refresh() {
    OnlineGameServices* online = Online();
    const bool signedIn = online && online->IsSignedIn();
    SetInteractable("ChangeNameButton", signedIn && !busy);
    SetInteractable("NameField", signedIn);
    SetInteractable("PairButton", signedIn && !busy);
    SetInteractable("JoinButton", !busy);
    if (!signedIn && LabelText("NameStatus").empty()) SetLabel("NameStatus", Phrase("ONLINE_NOT_SIGNED_IN"));
}

void OnlineAccountPanel::SetBusy(bool on) {
    busy = on;
    Refresh();
}

void OnlineAccountPanel::OnChangeNameClicked() {
#if ARC_HAVE_ONLINE_SERVICES
    OnlineGameServices* online = Online();
    TextField* field = NameField();
    if (!online || !field || busy) return;
    ClickCommon();
    field->EndEditing();
    if (field->Value() == online->PlayerName()) {
        SetLabel("NameStatus", Phrase("ONLINE_NAME_UNCHANGED", field->Value()));
        return;
    }
    SetLabel("NameStatus", Phrase("ONLINE_ASKING"));
    SetBusy(true);
    Handle<OnlineAccountPanel> self(this);
    online->SetDisplayName(field->Value(), [self](bool ok, const std::string& nameOrReason) {
        OnlineAccountPanel* me = self.Get();
        if (!me) return;
        me->SetBusy(false);
        me->SetLabel("NameStatus", ok ? Phrase("ONLINE_NAME_CHANGED", nameOrReason) : ReasonText(nameOrReason));
        if (ok)
            if (TextField* f = me->NameField()) f->SetValue(nameOrReason);
    });
#endif
}

void OnlineAccountPanel::OnPairClicked() {
#if ARC_HAVE_ONLINE_SERVICES
    OnlineGameServices* online = Online();
    if (!online || busy) return;
    ClickCommon();
    SetLabel("PairCode", "");
    SetLabel("PairExpiry", Phrase("ONLINE_ASKING"));
    SetLabel("PairHint", "");
    pairCodeShown = false;
    SetBusy(true);
    Handle<OnlineAccountPanel> self(this);
    online->RequestPairingCode([self](bool ok, const std::string& codeOrReason, int expiresInSeconds) {
        OnlineAccountPanel* me = self.Get();
        if (!me) return;
        me->SetBusy(false);
        if (!ok) {
            me->SetLabel("PairExpiry", "");
            me->SetLabel("PairHint", ReasonText(codeOrReason));
            return;
        }
        me->SetLabel("PairCode", codeOrReason);
        me->SetLabel("PairHint", Phrase("ONLINE_PAIR_HINT"));
        me->pairCodeShown = true;
        me->pairExpiresAt = NowSeconds() + expiresInSeconds;
        me->shownSecondsLeft = -1;
        me->ShowExpiry();
    });
#endif
}

void OnlineAccountPanel::Update() {
    if (pairCodeShown && IsOpen()) ShowExpiry();
}

void OnlineAccountPanel::ShowExpiry() {
    const double left = pairExpiresAt - NowSeconds();
    const int seconds = left > 0.0 ? static_cast<int>(left + 0.999) : 0;
    if (seconds == shownSecondsLeft) return;
    shownSecondsLeft = seconds;
    if (seconds == 0) {
        // A code past its time is no use to anyone: away with it.
        pairCodeShown = false;
        SetLabel("PairCode", "");
        SetLabel("PairExpiry", Phrase("ONLINE_PAIR_EXPIRED"));
        SetLabel("PairHint", "");
        return;
    }
    char clock[16];
    std::snprintf(clock, sizeof clock, "%d:%02d", seconds / 60, seconds % 60);
    SetLabel("PairExpiry", Phrase("ONLINE_PAIR_VALID_FOR", std::string(clock)));
}

void OnlineAccountPanel::OnUseCodeClicked() {
    ClickCommon();
    if (GameObject* entry = Find("CodeEntry")) entry->SetActive(true);
    if (TextField* field = CodeField()) field->BeginEditing();
}

void OnlineAccountPanel::OnJoinClicked() {
#if ARC_HAVE_ONLINE_SERVICES
    OnlineGameServices* online = Online();
    TextField* field = CodeField();
    if (!online || !field || busy) return;
    ClickCommon();
    field->EndEditing();
    if (field->Value().empty()) {
        SetLabel("CodeStatus", Phrase("ONLINE_CODE_FORMAT"));
        return;
    }
    SetLabel("CodeStatus", Phrase("ONLINE_ASKING"));
    SetBusy(true);
    Handle<OnlineAccountPanel> self(this);
    online->ClaimPairingCode(field->Value(), [self](bool ok, const std::string& reason) {
        OnlineAccountPanel* me = self.Get();
        if (!me) return;
        me->SetBusy(false);
        if (!ok) {
            me->SetLabel("CodeStatus", ReasonText(reason));
            return;
        }
        if (TextField* f = me->CodeField()) f->SetValue("");
        if (TextField* f = me->NameField()) f->SetValue(Online() ? Online()->PlayerName() : "");
        me->SetLabel("NameStatus", "");
        me->SetLabel("PairCode", "");
        me->SetLabel("PairExpiry", "");
        me->SetLabel("PairHint", "");
        me->pairCodeShown = false;
        // The account's progress comes along: its cloud save against this device's record, the
        // longer play time winning as at start-up. The panel waits for it.
        me->SetBusy(true);
        SaveHandler::Instance().ReconcileWithCloud([self](bool cloudTaken) {
            OnlineAccountPanel* panel = self.Get();
            if (!panel) return;
            panel->SetBusy(false);
            panel->SetLabel("CodeStatus", Phrase(cloudTaken ? "ONLINE_JOINED" : "ONLINE_JOINED_KEPT_LOCAL"));
        });
    });
#endif
}

}  // namespace arc
