#pragma once

#include "widgets/SxComponent.h"

// The modal container of dialogs such as the about box: modal from its
// construction, closed only by its owner's call to dismiss(), which ends the
// modal state, tells modelInputCallback and deletes the component with all
// its children. Clicks outside it and typing do not close it.
class SxInputCloseComponent : public SxComponent
{
public:
    explicit SxInputCloseComponent(const juce::String& name);

    // Nothing may touch the component after this returns.
    void dismiss() override;
};
