/*
 * Wraps a column of rows so that it scrolls: a scroller holds an inner component, which holds the
 * controller that lists and places the rows. Row calls are passed on to the controller; layoutRows
 * then puts the rows in place, and updateVisibility moves them when some are shown or hidden. Both
 * fit inner and the controller to the controller's totalHeight, reading the width from the
 * scroller at that moment, so the frame needs its size first.
 */
#include "widgets/SxLayoutComponent.h"

#include <algorithm>

#include "widgets/SxScroller.h"

SxLayoutComponent::SxLayoutComponent(bool isFullWidth, bool isScrollable)
    : SxComponent(juce::String()), fullWidth(isFullWidth), scrollable(isScrollable)
{
    // A virtual call in a constructor runs this class's own rebuild, not an override in a derived
    // class.
    rebuild(10, 10);
}

SxLayoutComponent::~SxLayoutComponent()
{
    animator.cancelAllAnimations(false);
}

void SxLayoutComponent::rebuild(int rowGap, int topOffset)
{
    // The animator may still be easing inner and the controller, both deleted below, so it has to
    // stop first.
    animator.cancelAllAnimations(false);
    trackedWidgets.clear();
    if (scroller != nullptr)
    {
        // The scroller takes the inner component, the controller and its rows with it.
        removeChildComponent(scroller);
        delete scroller;
    }
    scroller = nullptr;
    inner = nullptr;
    controller = nullptr;

    auto* newScroller = new SxScroller("SxLayoutComponentScroller");
    newScroller->addMouseListener(this, true);
    newScroller->setInterceptsMouseClicks(true, true);
    juce::Component::addAndMakeVisible(newScroller);
    sxSetBounds(*newScroller, "0, 0, left + parent.width, top +parent.height");
    newScroller->horizontalDrag = false;
    if (scrollable)
    {
        newScroller->setScrollBarsShown(true, false);
        newScroller->setScrollBarThickness(10);
    }
    else
    {
        newScroller->setScrollBarsShown(false, false);
        newScroller->dragEnabled = false;
    }
    scroller = newScroller;

    inner = new SxComponent("SxLayoutComponentScrollerInsideComponent");
    scroller->setViewedComponent(inner, true);
    // Passing true also reports the mouse events of nested children, which is how a drag begun on
    // a control reaches the scroller.
    inner->addMouseListener(scroller, true);

    controller = new SxLayoutController(rowGap);
    controller->topOffset = topOffset;
    inner->addAndMakeVisible(controller);
    refreshHeight();
}

void SxLayoutComponent::trackWidget(juce::Component* component)
{
    // The cast gives null for a null pointer and for a component that is no widget; both are
    // passed over.
    if (auto* widget = dynamic_cast<SxUpdateComponent*>(component))
        trackedWidgets.push_back(widget);
}

void SxLayoutComponent::addAndMakeVisible(juce::Component* component, int zOrder)
{
    trackWidget(component);
    juce::Component::addAndMakeVisible(component, zOrder);
}

void SxLayoutComponent::update()
{
    // The loop walks a copy, so a widget's update may add or drop tracked entries without
    // upsetting it. No tracked widget may be deleted meanwhile, as the copy would still reach it.
    for (auto* widget : std::vector<SxUpdateComponent*>(trackedWidgets))
        widget->update();
}

//==== Row operations ====================================================================

void SxLayoutComponent::addRow(juce::Component* component, bool keep)
{
    trackWidget(component);
    controller->addRow(component, keep);
}

void SxLayoutComponent::removeRow(juce::Component* component)
{
    if (auto* widget = dynamic_cast<SxUpdateComponent*>(component))
        trackedWidgets.erase(std::remove(trackedWidgets.begin(), trackedWidgets.end(), widget), trackedWidgets.end());
    controller->removeRow(component);
}

void SxLayoutComponent::addFullWidthRow(SxComponent* component, bool keep)
{
    trackWidget(component);
    controller->addFullWidthRow(component, keep);
}

void SxLayoutComponent::addPairRow(juce::Component* first, juce::Component* second, bool keep)
{
    // The combined row the controller builds is not tracked here; tracking the two controls lets
    // update() reach them.
    trackWidget(first);
    trackWidget(second);
    controller->addPairRow(first, second, keep);
}

void SxLayoutComponent::insertRowAfter(juce::Component* component, juce::Component* reference, bool keep)
{
    trackWidget(component);
    controller->insertRowAfter(component, reference, keep);
}

void SxLayoutComponent::insertRowBefore(juce::Component* component, juce::Component* reference, bool keep)
{
    trackWidget(component);
    controller->insertRowBefore(component, reference, keep);
}

void SxLayoutComponent::insertRowAtTop(juce::Component* component, bool keep)
{
    trackWidget(component);
    controller->insertRowAtTop(component, keep);
}

void SxLayoutComponent::clearRows()
{
    controller->clearRows();
}

void SxLayoutComponent::setSpaceAbove(juce::Component* component, int pixels)
{
    controller->setSpaceAbove(component, pixels);
}

void SxLayoutComponent::setSpaceBelow(juce::Component* component, int pixels)
{
    controller->setSpaceBelow(component, pixels);
}

//==== Height ===================================================================================

void SxLayoutComponent::layoutRows()
{
    controller->layoutRows();
    refreshHeight();
}

void SxLayoutComponent::refreshHeight()
{
    controller->computeTotalHeight(true);
    resizeContent();
}

void SxLayoutComponent::resizeContent()
{
    if (scroller == nullptr)
        return;
    // A positioner left on either one could put its own bounds back over the sizes set below.
    inner->setPositioner(nullptr);
    controller->setPositioner(nullptr);
    const int h = controller->totalHeight + 5;
    if (fullWidth)
    {
        inner->setSize(scroller->getWidth(), h);
        controller->setBounds(0, 0, inner->getWidth(), inner->getHeight());
    }
    else
    {
        // With a scroller 300 wide, inner is 292 and the controller runs from 5 to 284, leaving 16
        // pixels at the right, enough for the 10-pixel scroll bar.
        inner->setSize(scroller->getWidth() - 8, h);
        controller->setBounds(5, 0, inner->getWidth() - 13, inner->getHeight());
    }
}

void SxLayoutComponent::updateVisibility(int milliseconds, bool relayoutWhenNothingPending)
{
    animator.cancelAllAnimations(true);
    controller->applyVisibilityChanges(milliseconds, relayoutWhenNothingPending);
    if (scroller == nullptr)
        return;
    controller->computeTotalHeight(true);
    inner->setPositioner(nullptr);
    controller->setPositioner(nullptr);
    const int h = controller->totalHeight + 5;

    // Growth comes at once, since inner and the controller would clip rows that appear below their
    // old bottom edge.
    if (inner->getHeight() < h || milliseconds == 0)
    {
        refreshHeight();
        return;
    }

    // The column shrinks: it follows the rows up once they have moved.
    if (fullWidth)
    {
        inner->setSize(scroller->getWidth(), inner->getHeight());
        controller->setBounds(0, 0, inner->getWidth(), controller->getHeight());
    }
    else
    {
        inner->setSize(scroller->getWidth() - 8, inner->getHeight());
        controller->setBounds(5, 0, inner->getWidth() - 13, controller->getHeight());
    }
    // The extra 400 ms keep the height behind the rows: at 300 ms with rows to hide only, the
    // others start moving after 55 ms and arrive at about 355, while the height takes 700.
    const int ms = milliseconds + 400;
    animator.animateComponent(inner, inner->getBounds().withHeight(h), 1.0f, ms, false, 0.5, 0.5, 9);
    animator.animateComponent(controller, controller->getBounds().withHeight(h), 1.0f, ms, false, 0.5, 0.5, 9);
}
