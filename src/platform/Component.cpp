/*
 * Keeps a component's enabled flag in step with the world and passes its named sequences to a
 * runner that exists only once one has been started.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace arc {

Component::~Component() = default;

Transform& Component::transform() const { return owner->transform(); }
RectTransform* Component::rectTransform() const { return owner->rectTransform(); }

bool Component::IsActiveAndEnabled() const { return enabled && owner && owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    // The flag has already changed at this point; only the notice to the world is left out, for
    // instance while the object is inactive or still under construction.
    if (!owner || owner->constructing || !World::Exists() || !owner->ActiveInHierarchy()) return;
    if (on)
        World::Current().EnableComponent(*this);
    else
        World::Current().DisableComponent(*this);
}

void Component::StartSequence(std::string name, Sequence sequence) {
    // The stop calls empty the runner but never remove it, so the component is not added to the
    // world's sequence owners twice.
    if (!sequences) {
        sequences = std::make_unique<SequenceRunner>();
        if (World::Exists()) World::Current().AddSequenceOwner(*this);
    }
    sequences->Start(std::move(name), std::move(sequence));
}

void Component::StopSequence(const std::string& name) {
    if (sequences) sequences->Stop(name);
}

void Component::StopAllSequences() {
    if (sequences) sequences->StopAll();
}

bool Component::IsSequenceRunning(const std::string& name) const {
    return sequences && sequences->IsRunning(name);
}

}  // namespace arc
