#pragma once
// The assistant on screen: its portrait, its name and the chooser in which the player picks one
// of the six.
//
// AssistantImageController (on the portrait image) and AssistantNameController (on a text label)
// show the current assistant before their first frame and follow EVENT_ASSISTANT_CHANGED while
// enabled (they listen from OnEnable to OnDisable and refresh when shown again). A tap on the
// portrait opens the chooser from `assistantChoiceTemplate`, stretched over the scene's "Canvas".
//
// The chooser (AssistantChoiceController on its root): the root's second child holds the six
// entries in the order of AssistantHandler::CHARACTERS; each entry's third child is the frame
// marking the current choice. Each entry carries an AssistantChoiceEntry whose tap chooses it;
// the close button is bound to OnChoiceConfirmed.
#include <string>

#include "platform/Component.h"
#include "platform/FieldValue.h"
#include "platform/ui/PointerEvents.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class AssistantImageController : public Component, public ISubscriptionListener, public IPointerClickHandler {
public:
    Template assistantChoiceTemplate;

    void SubscriptionEventHappened(const std::string& eventIdentifier) override;
    void OnPointerClick(const PointerEventData& data) override;
    // Opens the chooser over the whole canvas; what a tap does, also for keys and tests.
    void OpenChooser();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Refresh();
};

class AssistantNameController : public Component, public ISubscriptionListener {
public:
    void SubscriptionEventHappened(const std::string& eventIdentifier) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Refresh();
};

class AssistantChoiceController : public Component {
public:
    // Only the current assistant's entry shows its frame (none for an unknown id).
    void UpdateFrames();
    void OnAssistantSelected(const std::string& assistantId);
    // The close button: the chooser goes.
    void OnChoiceConfirmed();

protected:
    void Start() override;
};

// One entry of the chooser: a tap selects `assistantId` in the chooser above it.
class AssistantChoiceEntry : public Component, public IPointerClickHandler {
public:
    std::string assistantId;

    void OnPointerClick(const PointerEventData& data) override;
    void Select();
};

void RegisterAssistantComponents();

}  // namespace arc
