// The online account panel of the settings screen, with its real scene, through the game's own
// online client against the real arcrally-server on loopback (SQLite): renaming, a refused name
// with the server's reason in the player's words, renaming on a phone through the game's own
// keyboard, and a pairing code shown on one device and typed on another, which then plays with
// that account's progress.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <thread>

#include "MenuFixture.h"
#include "ServerFixture.h"
#include "platform/services/OnlineGameServices.h"
#include "platform/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiSystem.h"
#include "presentation/OnScreenKeyboard.h"
#include "shell/OnlineAccountPanel.h"

namespace arc {
namespace {

class OnlineAccountPanelTest : public test::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        Record().hasNeverViewedWelcomeTutorial = false;
        ui = &InstallUi(*engine);
    }

    // A device of the game: its own config folder, signed in to the server.
    struct Device {
        test::ScratchFolder folder{"arc-panel-device"};
        std::shared_ptr<OnlineGameServices> services;
    };
    std::unique_ptr<Device> SignedInDevice() {
        auto device = std::make_unique<Device>();
        OnlineGameServices::Options o;
        o.serverUrl = server.Url();
        o.folder = device->folder.Path();
        device->services = std::make_shared<OnlineGameServices>(o);
        bool done = false;
        device->services->SignIn([&](bool ok, const std::string&) { done = ok; });
        EXPECT_TRUE(Until([&] { return done; }, device->services.get()));
        return device;
    }
    // The settings screen with `device` as the game's services, the panel open.
    void OpenPanelOn(Device& device) {
        GameServices::SetInstance(device.services);
        Load("Settings");
        Frame();
        ASSERT_TRUE(world().Find("OnlineAccountButton")->ActiveInHierarchy());
        Press("OnlineAccountButton");
        ASSERT_TRUE(Panel().IsOpen());
    }
    // Frames (which pump the game's services) until `done`, at most 20 s.
    bool Until(const std::function<bool()>& done, GameServices* pumpAlso = nullptr) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (pumpAlso) pumpAlso->PumpReplies();
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool Answered(const char* label) {
        return Until([&] { return Panel().LabelText(label) != Phrase("ONLINE_ASKING"); });
    }
    // As the player types: a tap on the field, then the characters the desktop reports.
    void TypeInto(const char* fieldName, const std::string& utf8, int backspaces = 0) {
        Press(fieldName);
        for (int i = 0; i < backspaces; ++i) {
            backend.Queue([](InputState& input) { input.KeyDown(Key::Backspace); });
            Frame();
            backend.Queue([](InputState& input) { input.KeyUp(Key::Backspace); });
            Frame();
        }
        backend.Queue([utf8](InputState& input) { input.TypeText(utf8); });
        Frame();
    }
    // Writes `record` as the cloud save of the device's account.
    bool PutCloudSave(Device& device, const SaveData& record) {
        GameServices& services = *device.services;
        bool opened = false, committed = false;
        SavedGameMetadata metadata;
        services.OpenSavedGame(SaveHandler::FILENAME, SavedGameDataSource::ReadCacheOrNetwork,
                               SavedGameConflictPolicy::UseLongestPlaytime, [&](const SavedGameResult& r) {
                                   opened = r.Succeeded();
                                   metadata = r.metadata;
                               });
        if (!Until([&] { return opened; }, &services)) return false;
        services.CommitSavedGame(metadata, SavedGameUpdate{std::chrono::seconds(record.totalPlaytimeInSeconds), "test"},
                                 record.Serialize(), [&](const SavedGameResult& r) { committed = r.Succeeded(); });
        return Until([&] { return committed; }, &services);
    }
    OnlineAccountPanel& Panel() { return *OnlineAccountPanel::Instance(); }

    // A finger's tap on the middle of the object, once nothing lies over it there.
    void Tap(const std::string& name) {
        GameObject* o = world().Find(name);
        ASSERT_TRUE(o && o->ActiveInHierarchy()) << name;
        Vec2 c[4];
        o->rectTransform()->WorldCorners(c);
        const Vec2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        bool reached = false;
        for (GameObject* up = ui->Raycast(at); up && !reached; up = up->Parent()) reached = up == o;
        ASSERT_TRUE(reached) << name << " is covered";
        backend.Queue([at](InputState& input) { input.FingerDown(1, at); });
        Frame();
        backend.Queue([at](InputState& input) { input.FingerUp(1, at); });
        Frame();
    }
    // Taps the keys of `utf8` on the game's keyboard (capitals through its shift key).
    void TapKeys(const std::u32string& keys) {
        for (char32_t c : keys) {
            if (c == U' ') {
                Tap("SpaceKey");
                continue;
            }
            const bool capital = (c >= U'A' && c <= U'Z') || c == U'Å' || c == U'Ä' || c == U'Ö';
            const char32_t lower = capital ? c + 0x20 : c;
            if (capital != Keyboard().ShiftOn()) Tap("ShiftKey");
            std::string name = "Key ";
            if (lower < 0x80) name += static_cast<char>(lower);
            else name += {static_cast<char>(0xC0 | (lower >> 6)), static_cast<char>(0x80 | (lower & 0x3F))};
            Tap(name);
        }
    }
    OnScreenKeyboard& Keyboard() { return *world().Find("OnScreenKeyboard")->GetComponent<OnScreenKeyboard>(); }
    static float Bottom(GameObject* o) {
        Vec2 c[4];
        o->rectTransform()->WorldCorners(c);
        return c[0].y;
    }
    // The screen's buttons (the keyboard's own left out) that the keyboard's top edge cuts: each
    // would peek out over the keys as a stray sliver.
    std::vector<std::string> ButtonsCutByTheKeyboard() {
        const Rect board = CanvasRect(world().Find("KeyboardPanel"));
        const float top = board.y + board.height;
        std::vector<Button*> buttons;
        world().Find("Canvas")->GetComponentsInChildren(buttons);
        std::vector<std::string> cut;
        for (Button* button : buttons) {
            GameObject& o = button->gameObject();
            if (o.Parent() && o.Parent()->Name() == "KeyboardPanel") continue;
            const Rect r = CanvasRect(&o);
            if (r.y < top - 0.5f && r.y + r.height > top + 0.5f) cut.push_back(o.Name());
        }
        return cut;
    }
    static Rect CanvasRect(GameObject* o) {
        Vec2 c[4];
        o->rectTransform()->WorldCorners(c);
        return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }

    UiSystem* ui = nullptr;

    test::ScratchFolder data{"arc-panel-server"};
    test::ServerProcess server{data.Path(), "sqlite"};
};

TEST_F(OnlineAccountPanelTest, WithTheLocalServicesTheAccountIsNotOffered) {
    Load("Settings");
    Frame();
    EXPECT_FALSE(world().Find("OnlineAccountButton")->ActiveInHierarchy());
}

TEST_F(OnlineAccountPanelTest, ANameIsChangedOrRefusedWithTheServersReasonInThePlayersWords) {
    auto other = SignedInDevice();
    bool named = false;
    other->services->SetDisplayName("Lisa Ek", [&](bool ok, const std::string&) { named = ok; });
    ASSERT_TRUE(Until([&] { return named; }, other->services.get()));

    auto device = SignedInDevice();
    OpenPanelOn(*device);
    TextField& field = *Panel().NameField();
    EXPECT_EQ(field.Value(), device->services->PlayerName()) << "the current name to start from";

    // The field keeps only what a name may hold: "$" and "!" never reach the server.
    const std::string before = field.Value();
    TypeInto("NameField", "x", static_cast<int>(before.size()));
    EXPECT_EQ(field.Value(), "x") << "Backspace took the old name away";
    TypeInto("NameField", "$!", 1);
    EXPECT_EQ(field.Value(), "");
    TypeInto("NameField", "Åsa Öberg Lindqvist");
    EXPECT_EQ(field.Value(), "Åsa Öberg Lindqv") << "at most 16 characters, counted as letters, not bytes";
    field.SetValue("Bö");
    TypeInto("NameField", "", 2);
    EXPECT_EQ(field.Value(), "") << "Backspace takes a whole letter";
    TypeInto("NameField", "Bo$b Åk!esson");
    EXPECT_EQ(field.Value(), "Bob Åkesson");
    Press("ChangeNameButton");
    ASSERT_TRUE(Answered("NameStatus"));
    EXPECT_EQ(Panel().LabelText("NameStatus"), Language::Instance().GetPhrase("ONLINE_NAME_CHANGED", "Bob Åkesson"));
    EXPECT_EQ(device->services->PlayerName(), "Bob Åkesson");

    struct Refusal {
        const char* name;
        const char* phrase;
    };
    for (const Refusal& r : {Refusal{"L1sa-ek", "ONLINE_NAME_TAKEN"}, Refusal{"Admin Bob", "ONLINE_NAME_RESERVED"},
                             Refusal{"Bo", "ONLINE_NAME_TOO_SHORT"}, Refusal{"Bob  Ek", "ONLINE_NAME_SEPARATORS"}}) {
        field.SetValue(r.name);
        Press("ChangeNameButton");
        ASSERT_TRUE(Answered("NameStatus")) << r.name;
        EXPECT_EQ(Panel().LabelText("NameStatus"), Phrase(r.phrase)) << r.name;
        EXPECT_EQ(device->services->PlayerName(), "Bob Åkesson") << r.name;
    }

    // In Swedish the same refusal reads in Swedish.
    PlayerPrefs::SetString(Language::PREF_LANGUAGE, Language::LANG_SWEDISH);
    Language::Instance().LoadLanguage();
    field.SetValue("Admin");
    Press("ChangeNameButton");
    ASSERT_TRUE(Answered("NameStatus"));
    EXPECT_EQ(Panel().LabelText("NameStatus"), "Det namnet är reserverat. Välj ett annat.");

    // A reason the game has no words for is shown as the server gave it.
    EXPECT_EQ(OnlineAccountPanel::ReasonText("the moon is down"), "Servern sa nej: the moon is down");
}

TEST_F(OnlineAccountPanelTest, OnAPhoneTheNameIsTypedOnTheGamesOwnKeyboard) {
    auto device = SignedInDevice();
    OpenPanelOn(*device);
    TextField& name = *Panel().NameField();

    // A click or the keys' Return keep the desktop's own keys; a finger brings the game's.
    Press("NameField");
    ASSERT_TRUE(name.IsEditing());
    EXPECT_FALSE(Keyboard().IsShown());
    name.EndEditing();
    Tap("NameField");
    ASSERT_TRUE(name.IsEditing());
    ASSERT_TRUE(name.WantsScreenKeyboard());
    ASSERT_TRUE(Keyboard().IsShown());
    EXPECT_EQ(Keyboard().Field(), &name);
    EXPECT_GT(Bottom(world().Find("NameField")), Bottom(world().Find("KeyboardPanel")) + CanvasRect(world().Find("KeyboardPanel")).height)
        << "the field stays in sight above the keyboard";
    EXPECT_EQ(ButtonsCutByTheKeyboard(), std::vector<std::string>{});

    const size_t old = name.Value().size();
    for (size_t i = 0; i < old; ++i) Tap("BackspaceKey");
    EXPECT_EQ(name.Value(), "");
    EXPECT_TRUE(Keyboard().ShiftOn()) << "a name starts with a capital";
    const Image& shiftFace = *world().Find("ShiftFace")->GetComponent<Image>();
    const Sprite* onLook = shiftFace.sprite;
    Tap("ShiftKey");
    EXPECT_NE(shiftFace.sprite, onLook) << "on and off differ in colour, not only in brightness";
    Tap("ShiftKey");
    EXPECT_EQ(shiftFace.sprite, onLook);
    TapKeys(U"Åsa Ek_9");
    EXPECT_EQ(name.Value(), "Åsa Ek_9");
    Tap("DoneKey");
    EXPECT_FALSE(Keyboard().IsShown());
    EXPECT_FALSE(name.IsEditing());
    Tap("ChangeNameButton");
    ASSERT_TRUE(Answered("NameStatus"));
    EXPECT_EQ(device->services->PlayerName(), "Åsa Ek_9") << "the server has the name typed on the game's keys";

    // The code field gets a board of its own: capitals and digits, no shift, no space, and the
    // panel goes up so the field is not under the keys.
    PlayerPrefs::SetString(Language::PREF_LANGUAGE, Language::LANG_SWEDISH);
    Language::Instance().LoadLanguage();
    Tap("UseCodeButton");
    TextField& code = *Panel().CodeField();
    ASSERT_TRUE(code.IsEditing());
    ASSERT_EQ(Keyboard().Field(), &code);
    for (const char* absent : {"ShiftKey", "SpaceKey", "Key å", "Key _"})
        EXPECT_FALSE(world().Find(absent) && world().Find(absent)->ActiveInHierarchy()) << absent;
    EXPECT_EQ(Label(world().Find("DoneKey")->Child(1)), "Klar");
    const Rect board = CanvasRect(world().Find("KeyboardPanel"));
    EXPECT_GT(Bottom(world().Find("CodeField")), board.y + board.height) << "lifted above the keyboard";
    EXPECT_EQ(ButtonsCutByTheKeyboard(), std::vector<std::string>{});
    for (const char* key : {"Key q", "Key 1", "BackspaceKey", "DoneKey"}) {
        const Rect r = CanvasRect(world().Find(key));
        EXPECT_GE(r.width, 108.0f) << key << ": at least 41 CSS px on a 412 px wide phone";
        EXPECT_GE(r.height, 126.0f) << key;
        EXPECT_TRUE(r.x >= 0.0f && r.x + r.width <= Screen::CANVAS_WIDTH + 0.01f) << key;
    }
    TapKeys(U"k7");
    EXPECT_EQ(code.Value(), "K7");
    EXPECT_EQ(Label(world().Find("Key q")->Child(1)), "Q");

    // The back key sends the keyboard away (not the panel), and the panel comes down again.
    ReleaseBackKey();
    EXPECT_FALSE(Keyboard().IsShown());
    EXPECT_TRUE(Panel().IsOpen());
    EXPECT_LT(Bottom(world().Find("CodeField")), board.y + board.height) << "put back in its place";

    // A key typed on a physical keyboard sends the game's keyboard away.
    Tap("CodeField");
    ASSERT_TRUE(Keyboard().IsShown());
    backend.Queue([](InputState& input) { input.TypeText("x"); });
    Frame();
    Frame();
    EXPECT_FALSE(Keyboard().IsShown());
    EXPECT_EQ(code.Value(), "K7X");

    // A tap on another part of the panel ends the typing, and that tap still does its own work.
    Tap("CodeField");
    ASSERT_TRUE(Keyboard().IsShown());
    Tap("PairButton");
    EXPECT_FALSE(Keyboard().IsShown());
    EXPECT_FALSE(code.IsEditing());
    EXPECT_NE(Panel().LabelText("PairExpiry"), "") << "the pair button was pressed";
}

TEST_F(OnlineAccountPanelTest, APairingCodeShownOnOneDeviceIsTypedOnAnotherWhichJoinsTheAccount) {
    auto phone = SignedInDevice();
    auto desktop = SignedInDevice();
    ASSERT_NE(phone->services->PlayerId(), desktop->services->PlayerId());

    OpenPanelOn(*phone);
    Press("PairButton");
    ASSERT_TRUE(Answered("PairExpiry"));
    const std::string code = Panel().LabelText("PairCode");
    ASSERT_TRUE(std::regex_match(code, std::regex("[A-Z0-9]{4}-[A-Z0-9]{4}"))) << code;
    const std::string expiry = Panel().LabelText("PairExpiry");
    EXPECT_TRUE(expiry == Language::Instance().GetPhrase("ONLINE_PAIR_VALID_FOR", "10:00") ||
                expiry == Language::Instance().GetPhrase("ONLINE_PAIR_VALID_FOR", "9:59"))
        << expiry;
    EXPECT_FALSE(world().Find("BackButton")->ActiveInHierarchy()) << "the panel takes the screen";
    ReleaseBackKey();
    EXPECT_FALSE(Panel().IsOpen()) << "the back key closes the panel";
    EXPECT_EQ(CurrentScene(), "Settings") << "and does not leave the screen";
    EXPECT_TRUE(world().Find("BackButton")->ActiveInHierarchy());
    EXPECT_TRUE(world().Find("OnlineAccountButton")->ActiveInHierarchy());

    // The phone's account has been played longer than the desktop's record: its save comes along.
    SaveData played;
    played.hasNeverViewedWelcomeTutorial = false;
    played.diamondsCount = 777;
    played.totalPlaytimeInSeconds = 5000;
    ASSERT_TRUE(PutCloudSave(*phone, played));
    Record().diamondsCount = 3;
    SaveHandler::Instance().Save();

    // The desktop types it as a player might: small letters, without the dash.
    OpenPanelOn(*desktop);
    EXPECT_FALSE(world().Find("CodeEntry")->ActiveInHierarchy());
    Press("UseCodeButton");
    ASSERT_TRUE(world().Find("CodeEntry")->ActiveInHierarchy());
    EXPECT_TRUE(Panel().CodeField()->IsEditing()) << "ready for the keys";
    std::string typed;
    for (char c : code)
        if (c != '-') typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    backend.Queue([typed](InputState& input) { input.TypeText(typed); });
    Frame();
    EXPECT_EQ(Panel().CodeField()->Value(), code.substr(0, 4) + code.substr(5));
    Press("JoinButton");
    ASSERT_TRUE(Answered("CodeStatus"));
    EXPECT_EQ(Panel().LabelText("CodeStatus"), Phrase("ONLINE_JOINED"));
    EXPECT_EQ(desktop->services->PlayerId(), phone->services->PlayerId());
    EXPECT_EQ(Record().diamondsCount, 777) << "the longer-played save of the account is loaded";
    EXPECT_EQ(Record().totalPlaytimeInSeconds, 5000);
    Press("CloseButton");
    Load("MainMenu");
    EXPECT_EQ(Label(world().Find("DiamondCounter")->Child(0)->Child(1)), "777") << "and the screens show it";
    EXPECT_EQ(StoredRecord().diamondsCount, 777) << "and the save file holds it";

    // A code works once.
    auto stranger = SignedInDevice();
    OpenPanelOn(*stranger);
    Press("UseCodeButton");
    Panel().CodeField()->SetValue(code);
    Press("JoinButton");
    ASSERT_TRUE(Answered("CodeStatus"));
    EXPECT_EQ(Panel().LabelText("CodeStatus"), Phrase("ONLINE_CODE_UNKNOWN"));
    EXPECT_NE(stranger->services->PlayerId(), phone->services->PlayerId());
}

}  // namespace
}  // namespace arc
