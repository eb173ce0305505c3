#include "platform/SxDeferredDelete.h"

namespace
{
// Deletes the component when the message that carries it is done with,
// whether it ran or was dropped, unless it is gone already.
struct PendingDeletion
{
    explicit PendingDeletion(juce::Component* c) : component(c) {}
    ~PendingDeletion() { delete component.getComponent(); }
    PendingDeletion(const PendingDeletion&) = delete;
    PendingDeletion& operator=(const PendingDeletion&) = delete;

    juce::Component::SafePointer<juce::Component> component;
};
} // namespace

void sxDeleteWhenIdle(std::unique_ptr<juce::Component> component)
{
    if (component == nullptr)
        return;
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return; // the unique_ptr deletes it now
    auto pending = std::make_shared<PendingDeletion>(component.release());
    juce::MessageManager::callAsync([pending] {});
}
