/*
 * Enters the host's modal state on construction; dismiss() leaves it, then notifies the callback
 * while the object still exists, and deletes it last.
 */
#include "widgets/SxInputCloseComponent.h"

#include "widgets/SxToolkitHost.h"

SxInputCloseComponent::SxInputCloseComponent(const juce::String& name)
{
    setName(name);
    if (auto* host = SxToolkitHost::getInstance())
        host->showModal(this, false);
}

void SxInputCloseComponent::dismiss()
{
    if (auto* host = SxToolkitHost::getInstance())
        host->endModal(this);
    if (modelInputCallback != nullptr)
        modelInputCallback->componentDismissed(this);
    delete this;
}
