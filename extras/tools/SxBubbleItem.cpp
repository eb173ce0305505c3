#include "extras/tools/SxBubbleItem.h"

#include "image/SxImageRgbaBytes.h"
#include "widgets/SxComboBox.h"

void SxBubbleLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    juce::LookAndFeel_V2::drawPopupMenuBackground(g, width, height);
}
void SxBubbleLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                            const juce::String& text, const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const juce::Colour* textColour)
{
    juce::LookAndFeel_V2::drawPopupMenuItem(g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                            shortcutKeyText, icon, textColour);
}
void SxBubbleLookAndFeel::drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    juce::LookAndFeel_V2::drawPopupMenuUpDownArrow(g, width, height, isScrollUpArrow);
}
juce::Font SxBubbleLookAndFeel::getPopupMenuFont() { return juce::LookAndFeel_V2::getPopupMenuFont(); }
juce::Font SxBubbleLookAndFeel::fontNamed(const juce::String&) { return juce::Font(); }

SxBubbleItem::SxBubbleItem() {}
SxBubbleItem::~SxBubbleItem()
{
    delete renderedImage;
}
void SxBubbleItem::copyFrom(const SxFunItem& other) { SxFunItem::copyFrom(other); }
SxFunItem* SxBubbleItem::createInstance() const { return new SxBubbleItem(); }
juce::Point<int> SxBubbleItem::getEditorSize() const { return {340, 330}; }
void SxBubbleItem::addEditorControls(SxComponent*) {}
SxFunItemSize SxBubbleItem::getDefaultSize() { return {}; }
void SxBubbleItem::buttonClicked(juce::Button*) {}
void SxBubbleItem::showInlineEditor(const juce::MouseEvent&) {}
void SxBubbleItem::readFromState(const SxPropertySet& set, const SxFunItemStateOptions& options)
{
    SxFunItem::readFromState(set, options);
}
void SxBubbleItem::writeToState(SxPropertySet& set) const { SxFunItem::writeToState(set); }
juce::String SxBubbleItem::getTypeName() const { return getStaticTypeName(); }
SxImageRgbaBytes* SxBubbleItem::getDisplayImage() const { return renderedImage != nullptr ? renderedImage : image; }
void SxBubbleItem::syncAlignmentSegment() {}
void SxBubbleItem::renderText() {}
void SxBubbleItem::closeEditor() {}
juce::String SxBubbleItem::getStaticTypeName() { return "BubbleItem"; }
void SxBubbleItem::syncControls() {}
juce::Font SxBubbleItem::fontAt(int, float height) const { return juce::Font(height); }
void SxBubbleItem::comboBoxChanged(juce::ComboBox*) {}
void SxBubbleItem::colorChanged(juce::Component*, SxRgbaPixel) {}
void SxBubbleItem::segmentChanged(int, SegmentController*) {}
void SxBubbleItem::textEditorTextChanged(juce::TextEditor&) {}
juce::String SxBubbleItem::dateText(const juce::Time&) { return {}; }
int SxBubbleItem::randomFontIndex() const { return 0; }
