/*
 * Binds the shared segment interaction to a client that owns the segments, and adds a single
 * delete button. Pointer and key edits arrive through the base class, while addSegment and
 * deleteSelectedSegment serve outside callers; edits by either route are announced through
 * notifySegmentsChanged.
 */
#include "extras/tools/SxSegmentTool.h"

#include "extras/tools/SxToolButtons.h"
#include "tools/SxCanvasView.h"

SxSegmentTool::SxSegmentTool(const juce::String& name, const juce::Image& normalImage,
                             const juce::Image& hoverImage, const juce::Image& onImage,
                             SxSegmentToolCallback* clientToUse)
    : SxSegmentEditingTool(name, normalImage, hoverImage, onImage), client(clientToUse)
{
}

std::vector<SxSegment>& SxSegmentTool::segmentList()
{
    // Returns a reference, so there is no answer for a null client. The key handler and setActive
    // therefore test the client before isValidIndex, which ends up here.
    return client->getSegments();
}

void SxSegmentTool::setSelectedIndex(int index)
{
    selectedIndex = index;
    if (client != nullptr)
        client->segmentSelected(index);
}

void SxSegmentTool::notifySegmentsChanged()
{
    if (client != nullptr)
        client->segmentsChanged(selectedIndex);
}

void SxSegmentTool::addSegment(const SxStrokePoint& start, const SxStrokePoint& end)
{
    if (client == nullptr)
        return;
    SxSegment segment(start, end);
    segment.update();
    auto& list = client->getSegments();
    list.push_back(segment);
    selectedIndex = (int)list.size() - 1;
    notifySegmentsChanged();
    repaintWholeView();
}

void SxSegmentTool::deleteSelectedSegment()
{
    if (client == nullptr)
        return;
    if (isValidIndex(selectedIndex))
        removeSegmentAt(selectedIndex);
    // Assigned directly, so segmentSelected is not called, unlike in deleteSelectedWithReport.
    selectedIndex = (int)client->getSegments().size() - 1;
    notifySegmentsChanged();
    repaintWholeView();
}

void SxSegmentTool::removeSegmentAt(int index)
{
    auto& list = client->getSegments();
    // The index must be valid. Later segments move down by one, so callers choose a new selection
    // afterwards.
    list.erase(list.begin() + index);
}

SxFloatRect SxSegmentTool::getDeleteButtonRect(const SxStrokePoint& viewPoint)
{
    return SxToolButtons::getButtonRect(viewPoint, SxToolButtons::deleteButton, true);
}

int SxSegmentTool::buttonHitAt(const SxStrokePoint& m, juce::Point<float> viewPosition)
{
    // The flag puts the button above the midpoint. drawButtonsAt and getDeleteButtonRect must pass
    // the same value, or picture and click area part.
    return SxToolButtons::hitsButton(m, SxToolButtons::deleteButton, true, viewPosition) ? hitDeleteButton : hitNone;
}

void SxSegmentTool::drawButtonsAt(juce::Graphics& g, const SxStrokePoint& m)
{
    SxToolButtons::drawButton(g, m, SxToolButtons::deleteButton, true);
}

void SxSegmentTool::setActive(bool shouldBeActive)
{
    SxTool::setActive(shouldBeActive);
    if (!shouldBeActive)
        return;
    // A selection that still fits is kept; otherwise the last segment is taken, or -1 for an empty
    // list.
    if (client != nullptr && !isValidIndex(selectedIndex))
        selectedIndex = (int)client->getSegments().size() - 1;
    editingSuspended = false;
}

bool SxSegmentTool::canvasKeyPressed(const juce::KeyPress& key)
{
    const bool deleteKey = key.getKeyCode() == juce::KeyPress::deleteKey || key.getKeyCode() == juce::KeyPress::backspaceKey;
    if (deleteKey && client != nullptr && isValidIndex(selectedIndex))
        deleteSelectedWithReport();
    return false;
}
