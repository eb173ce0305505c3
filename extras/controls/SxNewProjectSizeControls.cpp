/*
 * Provides the two input controls for picking a picture size: a tile that can be chosen once, and
 * a number box that reports its commits. The tile follows press, drag and release, and tells its
 * callback after a release inside its bounds. The box receives its own editing events from
 * EditableNumber and passes them on to the owner, which reads the value from the label. A flag in
 * the owning wizard can hold back the commit that comes with a focus loss.
 */
#include "extras/controls/SxNewProjectSizeControls.h"

#include "extras/controls/SxNewProjectWizard.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxLabel.h"

namespace
{
const juce::Colour tileCyan(81, 196, 212);

// Keeps the keyboard focus where it is.
struct StayingTraverser : juce::ComponentTraverser
{
    juce::Component* getDefaultComponent(juce::Component*) override { return nullptr; }
    juce::Component* getNextComponent(juce::Component*) override { return nullptr; }
    juce::Component* getPreviousComponent(juce::Component*) override { return nullptr; }
    // The empty list leaves no first or last component to pick in place of a missing neighbour.
    std::vector<juce::Component*> getAllComponents(juce::Component*) override { return {}; }
};
} // namespace

//==== SxNewProjectImageSizeButton ===================================================

SxNewProjectImageSizeButton::SxNewProjectImageSizeButton(const juce::String& text, SxControlChangedCallback* cb)
    : SxComponent(juce::String()), callback(cb)
{
    auto* label = new juce::Label("sxNewProjectImageSizeButtonLabel", text);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    // The label lets clicks through, so that the tile itself gets the mouse events.
    label->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);
    sxSetBounds(*label, "0, 0, left + parent.width, top + parent.height");
}

void SxNewProjectImageSizeButton::setSelected(bool isSelected, bool repaintNow)
{
    // Only the look changes here and the callback is not told, so the owner can set tiles from
    // inside its own handler.
    selected = isSelected;
    if (repaintNow)
        repaint();
}

bool SxNewProjectImageSizeButton::contains(juce::Point<float> p) const
{
    // Drag and release events keep coming to the pressed tile when the pointer is outside, so the
    // position needs this test.
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= (float)getWidth() && p.y <= (float)getHeight();
}

void SxNewProjectImageSizeButton::paint(juce::Graphics& g)
{
    juce::Path tile;
    tile.addRectangle(0.0f, 0.0f, (float)getWidth(), (float)getHeight());
    if (pressed)
    {
        g.setColour(juce::Colour(80, 80, 80));
        g.fillPath(tile);
    }
    if (selected)
    {
        g.setColour(tileCyan);
        g.fillPath(tile);
    }
    g.setColour(tileCyan);
    // The stroke is centred on the tile's edge, so about 1.5 of its 3 pixels fall inside the
    // bounds.
    g.strokePath(tile, juce::PathStrokeType(3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void SxNewProjectImageSizeButton::mouseDown(const juce::MouseEvent&)
{
    if (selected)
        return;
    pressed = true;
    repaint();
}

void SxNewProjectImageSizeButton::mouseDrag(const juce::MouseEvent& e)
{
    if (selected)
        return;
    // Dragging out drops the pressed fill and dragging back in restores it, so the fill shows
    // whether a release would choose the tile.
    pressed = contains(e.position);
    repaint();
}

void SxNewProjectImageSizeButton::mouseUp(const juce::MouseEvent& e)
{
    if (selected || !pressed || !contains(e.position))
        return;
    // The tile is chosen and no longer pressed before the callback runs, because the owner may
    // reset all its tiles there. The false leaves the painting to the single repaint below.
    setSelected(true, false);
    pressed = false;
    repaint();
    if (callback != nullptr)
        callback->controlChanged(this);
}

//==== SxNewProjectTextBoxItem =======================================================

SxNewProjectTextBoxItem::SxNewProjectTextBoxItem(const juce::String& text, SxControlChangedCallback* cb)
    : EditableNumber(text, nullptr), initialText(text), callback(cb)
{
    // Two fields share the name callback: the base one reports editing to this item, the item's
    // own one reports commits to the owner.
    EditableNumber::callback = this;
}

SxNewProjectTextBoxItem::~SxNewProjectTextBoxItem() = default;

void SxNewProjectTextBoxItem::buildItem()
{
    background->setColor(SxRgbaPixel::fromArgb(255, 77, 77, 77));
    editBackground->setColor(SxRgbaPixel::fromArgb(255, 255, 255, 255));
    label->setText(initialText, juce::dontSendNotification);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setJustificationType(juce::Justification::centred);
    editor->setName("SxNewProjectTextBoxItemTextEditor");
    editor->setJustification(juce::Justification::centred);
    editor->setText(initialText, false);
    setFocusContainerType(juce::Component::FocusContainerType::keyboardFocusContainer);
}

std::unique_ptr<juce::ComponentTraverser> SxNewProjectTextBoxItem::createKeyboardFocusTraverser()
{
    return std::make_unique<StayingTraverser>();
}

void SxNewProjectTextBoxItem::textEditorTextChanged(juce::TextEditor&)
{
    // The label follows the text at each change, so it already holds the typed value when a commit
    // makes the owner read it.
    label->setText(editor->getText(), juce::dontSendNotification);
    editBackground->setVisible(false);
}

void SxNewProjectTextBoxItem::numberEntered(juce::String, int)
{
    if (callback != nullptr)
        callback->controlChanged(this);
}

void SxNewProjectTextBoxItem::numberEditingEnded(juce::String, int)
{
    // The wizard sets this flag when a fixed size is chosen, because a commit from the box makes
    // it choose the custom size again. The flag lasts for one focus loss and is cleared whether or
    // not it held a commit back.
    const bool suppressed = owner != nullptr && owner->suppressSizeBoxCommit;
    if (!suppressed && callback != nullptr)
        callback->controlChanged(this);
    if (owner != nullptr)
        owner->suppressSizeBoxCommit = false;
}
