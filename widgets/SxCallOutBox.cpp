/*
 * A bubble around a content component, placed beside a target area and kept within an available
 * area. updatePosition stores both areas and names the allowed sides, placeAmong picks one and
 * sets the bounds and the arrow tip, and refreshPath turns them into the outline that paint fills.
 * The content is held by a pointer that may become null and is not deleted here. However the box
 * is closed, dismiss tells the owner at most once.
 */
#include "widgets/SxCallOutBox.h"

#include "widgets/SxToolkitHost.h"

#include <utility>

SxCallOutBox::SxCallOutBox(SxComponent* contentComponent, juce::Rectangle<int> target, juce::Component* parent,
                           bool verticalOnly)
    : juce::ComponentMovementWatcher(this), content(contentComponent), verticalOnly(verticalOnly)
{
    setWantsKeyboardFocus(true);
    if (contentComponent != nullptr)
        addAndMakeVisible(contentComponent);
    if (parent != nullptr)
    {
        // Added hidden and shown after placing, so the box never appears at a wrong position.
        parent->addChildComponent(this);
        updatePosition(target, parent->getLocalBounds());
    }
    else
        updatePosition(target, target);
    setVisible(true);
}

SxCallOutBox::~SxCallOutBox()
{
    // Nothing of the teardown counts as a dismissal; the content lives on.
    dismissed = true;
    owner = nullptr;
    if (auto* c = content.getComponent())
        removeChildComponent(c);
}

void SxCallOutBox::setArrowSize(float size)
{
    arrowSize = size;
    // The arrow is drawn inside the border, so the border must be at least as wide as the arrow is
    // long.
    border = juce::jmax(defaultBorder, (int)size);
    refreshPosition();
}

void SxCallOutBox::refreshPosition()
{
    updatePosition(targetArea, availableArea);
}

void SxCallOutBox::updatePosition(const juce::Rectangle<int>& target, const juce::Rectangle<int>& available)
{
    targetArea = target;
    availableArea = available;
    if (verticalOnly)
        placeAmong({0, 3});
    else
        placeAmong({0, 1, 2, 3});
}

// Sides are numbered 0 below the target, 1 right, 2 left, 3 above. Each has an anchor point on the
// target's edge and a line along which the box's centre may lie.
void SxCallOutBox::placeAmong(std::initializer_list<int> candidates)
{
    auto* c = content.getComponent();
    const int contentW = c != nullptr ? c->getWidth() : 0, contentH = c != nullptr ? c->getHeight() : 0;
    juce::Rectangle<int> newBounds(contentW + border * 2, contentH + border * 2);

    const int hw = newBounds.getWidth() / 2, hh = newBounds.getHeight() / 2;
    const float hwReduced = (float)(hw - border * 2), hhReduced = (float)(hh - border * 2);
    // Makes the content stand arrowSize pixels from the target. With border 20, arrow 16 and a box
    // 190 wide, the centre lies 95 - 4 = 91 right of the target's edge, so the content starts 91 -
    // 95 + 20 = 16 from it.
    const float arrowIndent = (float)border - arrowSize;

    const juce::Point<float> targets[4] = {{(float)targetArea.getCentreX(), (float)targetArea.getBottom()},
                                           {(float)targetArea.getRight(), (float)targetArea.getCentreY()},
                                           {(float)targetArea.getX(), (float)targetArea.getCentreY()},
                                           {(float)targetArea.getCentreX(), (float)targetArea.getY()}};
    const juce::Line<float> lines[4] = {
        {targets[0].translated(-hwReduced, (float)hh - arrowIndent), targets[0].translated(hwReduced, (float)hh - arrowIndent)},
        {targets[1].translated((float)hw - arrowIndent, -hhReduced), targets[1].translated((float)hw - arrowIndent, hhReduced)},
        {targets[2].translated(-((float)hw - arrowIndent), -hhReduced),
         targets[2].translated(-((float)hw - arrowIndent), hhReduced)},
        {targets[3].translated(-hwReduced, -((float)hh - arrowIndent)),
         targets[3].translated(hwReduced, -((float)hh - arrowIndent))}};

    // Where the centre may be with the box still inside the available area.
    const auto centreArea = availableArea.reduced(hw, hh).toFloat();
    const auto targetCentre = targetArea.getCentre().toFloat();

    float nearest = 1.0e9f;
    for (int i : candidates)
    {
        const juce::Line<float> constrained(centreArea.getConstrainedPoint(lines[i].getStart()),
                                            centreArea.getConstrainedPoint(lines[i].getEnd()));
        const auto centre = constrained.findNearestPointTo(targetCentre);
        float distance = centre.getDistanceFrom(targets[i]);
        // A side that doesn't fit is penalised, not excluded, so some side is chosen even when
        // none fits. In an area 800 wide, with border 20, no arrow and a box 190 wide, a target
        // from 600 to 800 scores 95 + 1000 on the right and 75 on the left.
        if (!centreArea.intersects(lines[i]))
            distance += 1000.0f;
        // Ties keep the earlier candidate.
        if (distance < nearest)
        {
            nearest = distance;
            targetPoint = targets[i];
            newBounds.setPosition((int)(centre.x - (float)hw), (int)(centre.y - (float)hh));
        }
    }
    setBounds(newBounds);
    // Needed even after setBounds: unchanged bounds trigger neither moved() nor resized(), yet the
    // arrow tip may have changed.
    refreshPath();
}

void SxCallOutBox::refreshPath()
{
    repaint();
    outline.clear();
    auto* c = content.getComponent();
    if (c == nullptr)
        return;
    const float gap = 4.5f;
    // The outline is in the box's own coordinates, while the tip is stored in those of the target
    // area.
    outline.addBubble(c->getBounds().toFloat().expanded(gap, gap), getLocalBounds().toFloat(),
                      targetPoint - getPosition().toFloat(), 9.0f, arrowSize * 0.7f);
}

void SxCallOutBox::resized()
{
    if (auto* c = content.getComponent())
        c->setTopLeftPosition(border, border);
    refreshPath();
}

void SxCallOutBox::moved()
{
    refreshPath();
}

// Content that changes size gets the box placed anew. Moving the content in resized() leads back
// here too; that settles because the second pass finds the bounds unchanged.
void SxCallOutBox::childBoundsChanged(juce::Component* child)
{
    if (child != nullptr && child == content.getComponent())
        refreshPosition();
}

void SxCallOutBox::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(58, 58, 58).withAlpha(fillAlpha));
    g.fillPath(outline);
    g.setColour(juce::Colours::white.withAlpha(0.8f));
    g.strokePath(outline, juce::PathStrokeType(2.0f));
}

bool SxCallOutBox::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        dismiss();
        return true;
    }
    return false;
}

// Lets events through to the document view itself, not to its children, while the box is modal.
bool SxCallOutBox::canModalEventBeSentToComponent(const juce::Component* target)
{
    if (!allowCanvasEvents || target == nullptr)
        return false;
    auto* host = SxToolkitHost::getInstance();
    auto* documentView = host != nullptr ? host->getDocumentView() : nullptr;
    return documentView != nullptr && target == documentView;
}

void SxCallOutBox::dismiss()
{
    // Set before hiding, because setVisible(false) leads to componentVisibilityChanged, which
    // would otherwise dismiss again.
    dismissed = true;
    auto* host = SxToolkitHost::getInstance();
    if (host != nullptr && host->isQuitInProgress())
        return;
    if (host != nullptr)
        host->endModal(this);
    setVisible(false);
    // The owner is cleared before it is called, so a dismissal from within its callback doesn't
    // tell it twice.
    if (auto* told = std::exchange(owner, nullptr))
        told->controlChanged(this);
}

// Catches the box vanishing in other ways, such as a parent being hidden.
void SxCallOutBox::componentVisibilityChanged()
{
    if (!isShowing() && !dismissed)
        dismiss();
}

void SxHorizontalCallOutBox::updatePosition(const juce::Rectangle<int>& target, const juce::Rectangle<int>& available)
{
    targetArea = target;
    availableArea = available;
    // On a tie the right side wins, as it comes first.
    placeAmong({1, 2});
}
