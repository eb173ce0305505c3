#pragma once

#include "widgets/SxComponent.h"

// The bubble with an arrow in which the toolkit shows transient content next
// to the control that opened it (pop-over lists, the colour selector, image
// list panels). It is a child of the main window or the main component, made
// modal by its owner through the main component, and closes through
// dismiss(): Escape, the owner, or its own disappearance call it. Clicks
// outside it do not close it.
//
// The box holds its content but does not own it: deleting the box takes the
// content out of it and leaves it alive.
class SxCallOutBox : public juce::Component,
                     public SxDismissable,
                     public SxControlChangedCallback,
                     public juce::ComponentMovementWatcher
{
public:
    static constexpr int defaultBorder = 20;
    static constexpr float defaultArrowSize = 16.0f;

    // Adds content to the box and the box to parent, places it beside
    // targetArea (in parent's coordinates) within parent's bounds and shows
    // it. verticalOnly: only below or above the target.
    SxCallOutBox(SxComponent* content, juce::Rectangle<int> targetArea, juce::Component* parent, bool verticalOnly);
    ~SxCallOutBox() override;

    // Sets the arrow size; the border becomes the larger of 20 and the size.
    void setArrowSize(float size);
    float getArrowSize() const { return arrowSize; }
    int getBorderSize() const { return border; }

    // Places the box beside targetArea within availableArea; both are kept
    // for refreshPosition.
    virtual void updatePosition(const juce::Rectangle<int>& targetArea, const juce::Rectangle<int>& availableArea);
    // Places the box again with the kept areas.
    virtual void refreshPosition();

    // The point of the target the arrow points at, in the parent's coordinates.
    juce::Point<float> getArrowTarget() const { return targetPoint; }
    juce::Component* getContent() const { return content.getComponent(); }
    bool isDismissed() const { return dismissed; }

    // Marks the box dismissed; unless the application is quitting, ends its
    // modal state, hides it and tells the owner (once: the owner is cleared).
    // The box is not deleted: its owner deletes it or leaves it hidden.
    void dismiss() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void childBoundsChanged(juce::Component* child) override;
    // Escape dismisses the box; every other key is passed on.
    bool keyPressed(const juce::KeyPress& key) override;
    // While modal, only the document view may get events, and only when
    // allowCanvasEvents is set.
    bool canModalEventBeSentToComponent(const juce::Component* target) override;
    // A click outside the modal box neither closes it nor beeps.
    void inputAttemptWhenModal() override {}

    // Hiding the box, or a parent of it, dismisses it once.
    void componentVisibilityChanged() override;
    void componentMovedOrResized(bool, bool) override {}
    void componentPeerChanged() override {}
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    using juce::ComponentMovementWatcher::componentMovedOrResized;

    // Told once when the box is dismissed. Not owned.
    SxControlChangedCallback* owner = nullptr;
    // Lets mouse events reach the document view while the box is modal
    // (colours picked from the canvas).
    bool allowCanvasEvents = false;
    // The alpha of the bubble's grey fill.
    float fillAlpha = 1.0f;

protected:
    // The candidate points, by index: 0 below, 1 right, 2 left, 3 above the target.
    void placeAmong(std::initializer_list<int> candidates);
    // The bubble around the content with its arrow, in the box's coordinates.
    const juce::Path& getOutline() const { return outline; }

    juce::Rectangle<int> targetArea, availableArea;

private:
    void refreshPath();

    juce::Component::SafePointer<juce::Component> content;
    bool verticalOnly;
    bool dismissed = false;
    float arrowSize = defaultArrowSize;
    int border = defaultBorder;
    juce::Point<float> targetPoint;
    juce::Path outline;
};

// A call-out box that opens only to the right or the left of its target.
// Its owner calls refreshPosition() once the box exists.
class SxHorizontalCallOutBox : public SxCallOutBox
{
public:
    using SxCallOutBox::SxCallOutBox;
    ~SxHorizontalCallOutBox() override = default;

    void updatePosition(const juce::Rectangle<int>& targetArea, const juce::Rectangle<int>& availableArea) override;
};
