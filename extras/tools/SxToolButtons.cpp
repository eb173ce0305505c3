/*
 * Places, hit-tests and draws the small buttons around an item, and manages a call-out box that
 * holds an editor. Drawing and hit tests both start from buttonCentre, which keeps a picture and
 * its click area together. For the call-out, useContent or createContent supplies the content,
 * show() puts it in a box, and closeIfDismissed or the destructor deletes both. While a box is
 * open its content cannot be replaced.
 */
#include "extras/tools/SxToolButtons.h"

#include "tools/SxCanvasView.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLayoutComponent.h"
#include "widgets/SxToolkitHost.h"

namespace SxToolButtons
{
namespace
{
// The edit button takes the left place when shown, which sends delete above the item. For an item
// at (100, 100), delete sits at (100, 72) with the edit button and at (75, 88) without it.
SxStrokePoint buttonCentre(const SxStrokePoint& m, int index, bool showEditButton)
{
    switch (index)
    {
    case deleteButton:
        return showEditButton ? SxStrokePoint(m.x, m.y - 28.0f) : SxStrokePoint(m.x - 25.0f, m.y - 12.0f);
    case editButton:
        return showEditButton ? SxStrokePoint(m.x - 25.0f, m.y - 12.0f) : SxStrokePoint(m.x, m.y);
    case duplicateButton:
        return SxStrokePoint(m.x + 25.0f, m.y - 12.0f);
    default:
        return SxStrokePoint(m.x, m.y);
    }
}
} // namespace

SxFloatRect getButtonRect(const SxStrokePoint& itemViewPoint, int index, bool showEditButton)
{
    const auto c = buttonCentre(itemViewPoint, index, showEditButton);
    // The right and bottom edges are inclusive: a centre at x 100 gives 89 to 110, which is 22
    // pixels.
    return SxFloatRect(c.x - 11.0f, c.y - 11.0f, c.x + 10.0f, c.y + 10.0f);
}

bool hitsButton(const SxStrokePoint& itemViewPoint, int index, bool showEditButton, juce::Point<float> p)
{
    const auto r = getButtonRect(itemViewPoint, index, showEditButton);
    // Three extra pixels on each side make the button easier to hit: for a centre at x 100, 86 to
    // 113 counts.
    return p.x >= r.left - 3.0f && p.x <= r.right + 3.0f && p.y >= r.top - 3.0f && p.y <= r.bottom + 3.0f;
}

int buttonAt(const SxStrokePoint& itemViewPoint, bool showEditButton, juce::Point<float> viewPosition)
{
    // The widened areas overlap at their corners, so the order decides. For an item at (100, 100)
    // with the edit button shown, (87, 80) lies in both edit and delete, and edit wins.
    if (hitsButton(itemViewPoint, duplicateButton, showEditButton, viewPosition))
        return duplicateButton;
    if (showEditButton && hitsButton(itemViewPoint, editButton, showEditButton, viewPosition))
        return editButton;
    if (hitsButton(itemViewPoint, deleteButton, showEditButton, viewPosition))
        return deleteButton;
    return -1;
}

const juce::Image& buttonImage(int index)
{
    // Loaded once, at the first call, so the returned reference stays valid. An index other than
    // edit or duplicate gets the delete picture.
    static const juce::Image images[3] = {sxInterfaceImage("butn_close"), sxInterfaceImage("butn_edit"),
                                          sxInterfaceImage("butn_clone")};
    return images[index == editButton ? 1 : (index == duplicateButton ? 2 : 0)];
}

void drawButton(juce::Graphics& g, const SxStrokePoint& m, int index, bool showEditButton)
{
    const auto r = getButtonRect(m, index, showEditButton);
    // Images are drawn with the current opacity, which a translucent colour set earlier, such as
    // that of the segment handles, would have lowered.
    g.setOpacity(1.0f);
    g.drawImage(buttonImage(index), {r.left, r.top, 22.0f, 22.0f}, juce::RectanglePlacement::stretchToFit);
}

void drawButtons(juce::Graphics& g, const SxStrokePoint& itemViewPoint, bool showEditButton)
{
    drawButton(g, itemViewPoint, deleteButton, showEditButton);
    drawButton(g, itemViewPoint, duplicateButton, showEditButton);
    if (showEditButton)
        drawButton(g, itemViewPoint, editButton, showEditButton);
}
} // namespace SxToolButtons

//==== Call-out editor ===================================================================

SxToolCallOutEditor::~SxToolCallOutEditor()
{
    // An editor still open would report to, and its controls call, a tool
    // that is gone: it closes with its owner.
    if (box != nullptr)
    {
        // The owner is cleared first so that closing the box cannot report to it, and endModal
        // runs while the box still exists.
        box->owner = nullptr;
        if (auto* host = SxToolkitHost::getInstance())
            host->endModal(box);
        delete std::exchange(box, nullptr);
        // Once shown, content is deleted with its box, even if it came through useContent.
        delete std::exchange(content, nullptr);
        return;
    }
    deleteUnshownContent();
}

void SxToolCallOutEditor::deleteUnshownContent()
{
    // Content from useContent that was never shown is only forgotten; content made by
    // createContent is deleted.
    if (box == nullptr && ownsContent)
        delete content;
    content = nullptr;
}

void SxToolCallOutEditor::useContent(SxLayoutComponent* component)
{
    if (box != nullptr)
        return;
    deleteUnshownContent();
    content = component;
    ownsContent = false;
}

SxLayoutComponent* SxToolCallOutEditor::createContent(int width, int height, int rowGap, int topOffset)
{
    // With a box open, the caller gets the content on display and the sizes passed are ignored.
    if (box != nullptr)
        return content;
    deleteUnshownContent();
    content = new SxLayoutComponent(false, false);
    ownsContent = true;
    content->rebuild(rowGap, topOffset);
    content->setBounds(0, 0, width, height);
    return content;
}

void SxToolCallOutEditor::show(const juce::String& boxName, juce::Rectangle<int> targetArea,
                               SxControlChangedCallback* owner)
{
    auto* host = SxToolkitHost::getInstance();
    // A call that cannot show anything keeps the content, so show() can be tried again.
    if (content == nullptr || box != nullptr || host == nullptr || host->getMainComponent() == nullptr)
        return;
    box = new SxCallOutBox(content, targetArea, host->getMainComponent(), false);
    box->fillAlpha = 0.75f;
    box->owner = owner;
    box->setName(boxName);
    host->showModal(box, false);
}

bool SxToolCallOutEditor::closeIfDismissed(juce::Component* component)
{
    // Other components give false. After true the box is deleted, so the caller must not use the
    // component pointer again.
    if (component == nullptr || box == nullptr || component != static_cast<juce::Component*>(box))
        return false;
    delete std::exchange(box, nullptr);
    delete std::exchange(content, nullptr);
    ownsContent = false;
    return true;
}

juce::Point<int> SxToolCallOutEditor::viewPointInMainComponent(SxCanvasView* view, const SxStrokePoint& viewPoint)
{
    const juce::Point<int> p((int)viewPoint.x, (int)viewPoint.y);
    auto* host = SxToolkitHost::getInstance();
    auto* main = host != nullptr ? host->getMainComponent() : nullptr;
    auto* viewComponent = dynamic_cast<juce::Component*>(view);
    // A view that is not itself a component is replaced by the host's document view. If either end
    // of the conversion is missing, the truncated view point is returned unconverted.
    if (viewComponent == nullptr && host != nullptr)
        viewComponent = host->getDocumentView();
    if (main == nullptr || viewComponent == nullptr)
        return p;
    return main->getLocalPoint(viewComponent, p);
}
