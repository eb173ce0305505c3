#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/SxToolkitCallbacks.h"

class SxComponent;

// Told when a component is dismissed. No screen of the application sets one;
// the hook is there for components whose owner wants to hear of it.
class SxModelInputCallback
{
public:
    virtual ~SxModelInputCallback() = default;
    virtual void componentDismissed(SxComponent* component) {}
};

// Overlays (dialogs, call-out boxes, sliding panels) close through dismiss():
// Escape, their owner or their own disappearance call it. JUCE's Component
// has no such hook, so the toolkit's components carry this interface and
// sxDismiss reaches it through any juce::Component pointer.
class SxDismissable
{
public:
    virtual ~SxDismissable() = default;
    virtual void dismiss() {}
};

// Calls dismiss() on the component when it is one of ours; false otherwise.
bool sxDismiss(juce::Component* component);

// Places the component by a relative-rectangle expression of four terms
// ("0, 0, left + parent.width, top + parent.height") and keeps the text with
// the component, where sxStoredBoundsExpression reads it back. Integer bounds
// set later leave the stored text as it was. An expression naming the parent
// or a sibling is resolved only while the component has a parent (and the
// sibling is there); it follows the parent the component is moved to.
void sxSetBounds(juce::Component& component, const juce::String& expression);
juce::String sxStoredBoundsExpression(const juce::Component& component);
// Places the component as sxSetBounds does, leaving the stored text as it was.
void sxApplyBounds(juce::Component& component, const juce::String& expression);

// The base of the toolkit's components: a framework component that reloads
// itself from its bound variables on update() and tells an optional listener
// when it is dismissed. Its destructor deletes its children, last first.
class SxComponent : public juce::Component, public SxUpdateComponent, public SxModelInputCallback, public SxDismissable
{
public:
    explicit SxComponent(const juce::String& name = {});
    ~SxComponent() override;

    void dismiss() override;

    // Same as sxSetBounds(*this, expression).
    void setBounds(const juce::String& expression) { sxSetBounds(*this, expression); }
    using juce::Component::setBounds;

    SxModelInputCallback* modelInputCallback = nullptr;
};

// Deletes every child of the component, last child first.
void sxDeleteChildrenLastFirst(juce::Component& component);
