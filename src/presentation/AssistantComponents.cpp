#include "presentation/AssistantComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/AssistantHandler.h"
#include "presentation/AudioHandler.h"
#include "presentation/UiUtil.h"

namespace arc {

namespace {
constexpr size_t ENTRIES_CHILD = 1;
constexpr size_t FRAME_CHILD = 2;

void Click() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
}

SubscriptionService& Changes() { return AssistantHandler::Instance().subscriptionService; }
}  // namespace

// --- portrait ---------------------------------------------------------------------------------

void AssistantImageController::OnEnable() {
    Changes().Subscribe(*this);
    Refresh();
}

void AssistantImageController::OnDisable() { Changes().Unsubscribe(*this); }

void AssistantImageController::Start() { Refresh(); }

void AssistantImageController::SubscriptionEventHappened(const std::string& eventIdentifier) {
    if (eventIdentifier == AssistantHandler::EVENT_ASSISTANT_CHANGED) Refresh();
}

void AssistantImageController::Refresh() {
    Image* image = GetComponent<Image>();
    if (!image) return;
    if (const Sprite* sprite = Resources::GetSprite(AssistantHandler::Instance().GetImageUrl())) image->sprite = sprite;
}

void AssistantImageController::OnPointerClick(const PointerEventData&) { OpenChooser(); }

void AssistantImageController::OpenChooser() {
    // A portrait without a chooser (the help overlay's) only shows the assistant.
    if (!assistantChoiceTemplate) return;
    Click();
    World& world = World::Current();
    GameObject* canvas = world.Find("Canvas");
    if (!canvas) {
        Debug::LogError("The assistant chooser needs a \"Canvas\" to open on");
        return;
    }
    if (GameObject* chooser = world.Instantiate(assistantChoiceTemplate, canvas)) UiUtil::RectTransformToFullscreen(*chooser);
}

// --- name -------------------------------------------------------------------------------------

void AssistantNameController::OnEnable() {
    Changes().Subscribe(*this);
    Refresh();
}

void AssistantNameController::OnDisable() { Changes().Unsubscribe(*this); }

void AssistantNameController::Start() { Refresh(); }

void AssistantNameController::SubscriptionEventHappened(const std::string& eventIdentifier) {
    if (eventIdentifier == AssistantHandler::EVENT_ASSISTANT_CHANGED) Refresh();
}

void AssistantNameController::Refresh() {
    if (Text* label = GetComponent<Text>()) label->text = AssistantHandler::Instance().GetLocalizedName();
}

// --- chooser ----------------------------------------------------------------------------------

void AssistantChoiceController::Start() { UpdateFrames(); }

void AssistantChoiceController::UpdateFrames() {
    GameObject* entries = gameObject().Child(ENTRIES_CHILD);
    if (!entries) return;
    const std::string current = AssistantHandler::Instance().GetAssistantId();
    for (size_t i = 0; i < AssistantHandler::CHARACTERS.size(); ++i) {
        GameObject* entry = entries->Child(i);
        GameObject* frame = entry ? entry->Child(FRAME_CHILD) : nullptr;
        if (frame) frame->SetActive(current == AssistantHandler::CHARACTERS[i].id);
    }
}

void AssistantChoiceController::OnAssistantSelected(const std::string& assistantId) {
    Click();
    AssistantHandler::Instance().ChangeAssistant(assistantId);
    UpdateFrames();
}

void AssistantChoiceController::OnChoiceConfirmed() {
    Click();
    World::Current().Destroy(&gameObject());
}

void AssistantChoiceEntry::OnPointerClick(const PointerEventData&) { Select(); }

void AssistantChoiceEntry::Select() {
    for (GameObject* object = gameObject().Parent(); object; object = object->Parent())
        if (auto* chooser = object->GetComponent<AssistantChoiceController>()) {
            chooser->OnAssistantSelected(assistantId);
            return;
        }
}

void RegisterAssistantComponents() {
    // Both the course selector's and the main menu's components bring the assistant's along;
    // registering again would orphan the types of components already built.
    ComponentRegistry& registry = ComponentRegistry::Instance();
    if (registry.Find("AssistantImageController")) return;
    registry.Register<AssistantImageController>("AssistantImageController")
        .Field("assistantChoiceTemplate", &AssistantImageController::assistantChoiceTemplate)
        .Operation("OpenChooser", &AssistantImageController::OpenChooser);
    registry.Register<AssistantNameController>("AssistantNameController");
    registry.Register<AssistantChoiceController>("AssistantChoiceController")
        .Operation("OnChoiceConfirmed", &AssistantChoiceController::OnChoiceConfirmed)
        .Operation("UpdateFrames", &AssistantChoiceController::UpdateFrames);
    registry.Register<AssistantChoiceEntry>("AssistantChoiceEntry")
        .Field("assistantId", &AssistantChoiceEntry::assistantId)
        .Operation("Select", &AssistantChoiceEntry::Select);
}

}  // namespace arc
