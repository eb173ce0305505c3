/*
 * Builds a speech bubble whose text is drawn into a copy of its picture, and runs the panel that
 * edits it. The controls' callbacks store their values in text, currentSelectedFont, textColour or
 * alignmentMode and then call renderText, which replaces renderedImage and asks the tool host to
 * redraw. getDisplayImage hands out that picture, or the plain one while there is none.
 * syncControls works the other way, from the fields to the controls, so a field must be set before
 * it is called. The font box is made with the bubble, the other controls in addEditorControls.
 */
#include "extras/tools/SxBubbleItem.h"

#include <cmath>

#include "foundation/SxPropertySet.h"
#include "foundation/SxResourceTables.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"
#include "tools/SxToolHost.h"
#include "widgets/SegmentController.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxPanelComponent.h"

namespace
{
// Longer texts (a damaged or hostile set) are cut here; the editor takes no
// more either.
constexpr int maxTextLength = 1000;

// The constructor's draw multiplies by 8 and limits to 7, so both numbers must change with the
// length of this table.
const char* const greetings[] = {"Aha!", "Yes!", "Huh?", "Hey", "Hi", "Whats Up?", "Cool Beans", "Sup?"};

// The installed typeface names, gathered once for every bubble and list.
// Only names are kept for the whole process: a font kept in a static would
// hold its typeface past the framework's shutdown.
const juce::StringArray& installedTypefaceNames()
{
    // Filled on the first call and unchanged after that, so an index into the list means the same
    // face in each bubble. Fonts installed while the program runs are not picked up.
    static const juce::StringArray names = juce::Font::findAllTypefaceNames();
    return names;
}

// One font per installed typeface name, at the default height.
juce::Array<juce::Font> installedFonts()
{
    juce::Array<juce::Font> list;
    for (const auto& name : installedTypefaceNames())
        list.add(juce::Font(name, juce::Font().getHeight(), juce::Font::plain));
    return list;
}

// A picture of the sticker table through the framework's image cache.
juce::Image stickerTableImage(const juce::String& name)
{
    const char* data = nullptr;
    int size = 0;
    // An unknown name or an empty entry gives a null image instead of handing bad data to the
    // cache.
    if (!funStuffImageTable().findData(name, data, size) || data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory(data, size);
}

// An icon child that shows picture stretched into w x h centred at the
// relative point (rx, ry) of parent, letting clicks through.
void addIcon(juce::Component& parent, const juce::Image& picture, int w, int h, float rx, float ry)
{
    auto* icon = new SxImageComponent(juce::String());
    icon->setImage(picture, juce::RectanglePlacement::stretchToFit);
    icon->setInterceptsMouseClicks(false, false);
    // The parent must already have its size, since the position is worked out once, here. A 25
    // wide icon at rx 0.5 in a 59 wide button starts at 29.5 - 12.5 = 17.
    icon->setBounds(juce::roundToInt(rx * (float)parent.getWidth() - (float)w * 0.5f),
                    juce::roundToInt(ry * (float)parent.getHeight() - (float)h * 0.5f), w, h);
    parent.addAndMakeVisible(icon);
}

juce::Label* addCaption(juce::Component& content, const juce::String& name, const juce::String& caption,
                        juce::Rectangle<int> bounds)
{
    auto* label = new juce::Label(name, caption);
    label->setFont(juce::Font(12.0f));
    label->setColour(juce::Label::textColourId, juce::Colour::fromRGB(250, 250, 250));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setInterceptsMouseClicks(false, false);
    label->setBounds(bounds);
    content.addAndMakeVisible(label);
    return label;
}

juce::uint8 colourByte(const SxPropertySet& set, const char* key)
{
    // A missing key reads as 0, and the limit comes before the cast so that 300 becomes 255
    // instead of wrapping to 44.
    return (juce::uint8)juce::jlimit(0, 255, set.getIntValue(key, 0));
}
} // namespace

//==== SxBubbleLookAndFeel ============================================================================

void SxBubbleLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    juce::LookAndFeel_V2::drawPopupMenuBackground(g, width, height);
}

void SxBubbleLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                            const juce::String& text, const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const juce::Colour* textColour)
{
    // The framework's item, drawn in the typeface the item names (the
    // framework shrinks it to the row).
    itemFont = fontNamed(text);
    // LookAndFeel_V2 asks getPopupMenuFont for its font while it draws an item, so this flag makes
    // that call answer itemFont. It must be cleared afterwards, or menu text outside an item would
    // take the last item's face.
    drawingItem = true;
    juce::LookAndFeel_V2::drawPopupMenuItem(g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                            shortcutKeyText, icon, textColour);
    drawingItem = false;
}

void SxBubbleLookAndFeel::drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    juce::LookAndFeel_V2::drawPopupMenuUpDownArrow(g, width, height, isScrollUpArrow);
}

juce::Font SxBubbleLookAndFeel::getPopupMenuFont()
{
    return drawingItem ? itemFont : juce::LookAndFeel_V2::getPopupMenuFont();
}

juce::Font SxBubbleLookAndFeel::fontNamed(const juce::String& name)
{
    // Walks the cached names, not the system's fonts, because this runs for each item drawn. The
    // installed spelling is used for the font, not the caller's.
    for (const auto& installed : installedTypefaceNames())
        if (installed.equalsIgnoreCase(name))
            return juce::Font(installed, juce::Font().getHeight(), juce::Font::plain);
    return juce::Font();
}

//==== SxBubbleItem ===================================================================================

SxBubbleItem::SxBubbleItem()
{
    fonts = installedFonts();
    // The index must be drawn after fonts is filled, because randomFontIndex works from the size
    // of that list.
    currentSelectedFont = randomFontIndex();
    fontComboBox = new SxComboBox("textFontComboBox", 250, true);
    // Item ids are the list index plus 1, since a JUCE combo box keeps id 0 for no selection. Code
    // that reads or sets the box has to apply the same shift.
    for (int i = 0; i < fonts.size(); ++i)
        fontComboBox->addItem(fonts.getReference(i).getTypefaceName(), i + 1);
    fontComboBox->setSelectedId(currentSelectedFont + 1, juce::dontSendNotification);
    keptControls.push_back(fontComboBox);
    // A draw of 0.3 gives 2.4, floored to 2, which is "Huh?". The limit catches a draw of exactly
    // 1, which would give index 8.
    text = greetings[juce::jlimit(0, 7, (int)std::floor(8.0f * SxSystemRandom::nextFloat()))];
}

SxBubbleItem::~SxBubbleItem()
{
    // The box goes first (out of the panel), then the panel with the rest.
    deleteCallOut();
    // The member is nulled before the delete runs, so a callback arriving during the deletion
    // finds no box.
    delete std::exchange(fontComboBox, nullptr);
    // The list still names the box just deleted, so it is emptied before the panel is taken down.
    keptControls.clear();
    deleteEditorPanel();
    delete renderedImage;
    // Goes after the font box, which points at it through popupLookAndFeel.
    delete fontMenuLookAndFeel;
}

int SxBubbleItem::randomFontIndex() const
{
    const int n = fonts.size();
    // With one font or none the upper limit n - 2 below would be negative. Index 0 of an empty
    // list is still usable, because fontAt answers with the default font.
    if (n <= 1)
        return 0;
    // With 5 fonts a draw of 0.6 gives 2.4 and so index 2, and the limit holds the result within
    // 0..3.
    return juce::jlimit(0, n - 2, (int)(SxSystemRandom::nextFloat() * (float)(n - 1)));
}

juce::Font SxBubbleItem::fontAt(int index, float height) const
{
    if (index < 0 || index >= fonts.size())
        return juce::Font(height);
    return fonts.getReference(index).withHeight(height);
}

void SxBubbleItem::copyFrom(const SxFunItem& other)
{
    SxFunItem::copyFrom(other);
    // Another kind of item hands over only what the base class copies, and the bubble's own fields
    // stay as they were.
    const auto* bubble = dynamic_cast<const SxBubbleItem*>(&other);
    if (bubble == nullptr)
        return;
    alignmentMode = bubble->alignmentMode;
    textBox = bubble->textBox;
    // Each bubble owns its rendered picture and deletes it, so the copy takes a clone and never
    // shares the pointer.
    delete std::exchange(renderedImage, nullptr);
    if (bubble->renderedImage != nullptr)
        renderedImage = bubble->renderedImage->clone();
    // A copy says the same words in the same face and colour.
    text = bubble->text;
    // The bare index is enough because both bubbles built their lists from the same cached names.
    currentSelectedFont = bubble->currentSelectedFont;
    textColour = bubble->textColour;
    syncAlignmentSegment();
    // Comes last because it pushes the text, font and colour copied above into whatever controls
    // exist.
    syncControls();
}

SxFunItem* SxBubbleItem::createInstance() const
{
    return new SxBubbleItem();
}

juce::Point<int> SxBubbleItem::getEditorSize() const
{
    return {340, 330};
}

void SxBubbleItem::addEditorControls(SxComponent* content)
{
    textEditor = new juce::TextEditor("SxBubbleItemTextEditor");
    textEditor->setBounds(8, 10, 304, 176);
    textEditor->setMultiLine(true, true);
    textEditor->setReturnKeyStartsNewLine(true);
    textEditor->setInputRestrictions(maxTextLength);
    // Dark words on white, whatever the surrounding look says.
    textEditor->setColour(juce::TextEditor::backgroundColourId, juce::Colours::white);
    textEditor->setColour(juce::TextEditor::textColourId, juce::Colours::black);
    textEditor->setTextToShowWhenEmpty("Bubble Text....", juce::Colour::fromRGB(105, 105, 105));
    textEditor->addListener(this);
    content->addAndMakeVisible(textEditor);
    textEditor->setText(text, true);

    // Added before the colour picker, date button and alignment bar, so that this strip lies
    // behind them.
    auto* bar = new SxImageComponent(juce::String());
    bar->setImage(sxInterfaceImage("ui_butn-bar"), juce::RectanglePlacement::stretchToFit);
    bar->setBounds(0, 194, 320, 44);
    content->addAndMakeVisible(bar);

    addCaption(*content, "textFontLabel", "Text Font : ", {5, 245, 72, 17});
    fontComboBox->setBounds(74, 240, 240, 26);
    // JUCE ignores a listener that is already registered, so building the panel again with the
    // same box does not double the callbacks.
    fontComboBox->addListener(this);
    content->addAndMakeVisible(fontComboBox);

    addCaption(*content, "SxLabelColorPickerLabel", "Text Color : ", {5, 205, 80, 17});
    colorPicker = new SxColorPicker("SxBubbleItemColorPicker", juce::Colours::white, juce::Colours::white, false);
    colorPicker->setBounds(74, 201, 26, 25);
    colorPicker->callback = this;
    content->addAndMakeVisible(colorPicker);

    dateButton = new SxThreeImageButton("SxBubbleItemDateButton", {}, false);
    dateButton->setBounds(134, 201, 59, 25);
    dateButton->addListener(this);
    content->addAndMakeVisible(dateButton);
    addIcon(*dateButton, stickerTableImage("butn_calender"), 25, 20, 0.5f, 0.5f);

    alignmentBar = new SegmentController(true);
    alignmentBar->setName("componentSegController");
    alignmentBar->setBounds(223, 200, 95, 27);
    alignmentBar->callback = this;
    alignmentBar->addSegments(" ", 3);
    alignmentBar->buildSegments();
    content->addAndMakeVisible(alignmentBar);
    // The icons are added after buildSegments so that they lie above the segments, and they let
    // clicks through to them. Their x fractions sit near the middle of each third of the bar.
    addIcon(*alignmentBar, stickerTableImage("align_left"), 16, 16, 0.16f, 0.52f);
    addIcon(*alignmentBar, stickerTableImage("align_center"), 16, 16, 0.48f, 0.52f);
    addIcon(*alignmentBar, stickerTableImage("align_right"), 16, 16, 0.82f, 0.52f);

    // The box may still point at the old object here, so it is given the new one before anything
    // can open the menu.
    delete fontMenuLookAndFeel;
    fontMenuLookAndFeel = new SxBubbleLookAndFeel();
    fontComboBox->popupLookAndFeel = fontMenuLookAndFeel;

    currentSelectedFont = randomFontIndex();
    textEditor->setFont(fontAt(currentSelectedFont, 40.0f));
    syncAlignmentSegment();
    syncControls();
}

SxFunItemSize SxBubbleItem::getDefaultSize()
{
    auto size = SxFunItem::getDefaultSize();
    // Makes the bubble a third taller than the base size, so 150 becomes 200, and then fits the
    // width to the picture. A 300 x 200 picture at height 200 gets width 300; with no usable
    // picture the result is square.
    size.height = size.height * 200.0f / 150.0f;
    size.width = image != nullptr && image->getHeight() > 0
                     ? size.height * (float)image->getWidth() / (float)image->getHeight()
                     : size.height;
    return size;
}

juce::String SxBubbleItem::dateText(const juce::Time& when)
{
    // getMonth counts from 0, so March, month 2, prints as 3. Nothing is padded with zeros.
    return juce::String::formatted("%d-%d-%d", when.getMonth() + 1, when.getDayOfMonth(), when.getYear());
}

void SxBubbleItem::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    if (button == dateButton && textEditor != nullptr)
    {
        // Only the editor is changed here. Its change message reaches textEditorTextChanged, which
        // stores the text and redraws the bubble.
        textEditor->insertTextAtCaret(dateText(juce::Time::getCurrentTime()));
        textEditor->repaint();
    }
    else if (button->getName() == "sxQuillmereFunCloseButton")
    {
        closeEditor();
    }
}

void SxBubbleItem::showInlineEditor(const juce::MouseEvent&)
{
    syncAlignmentSegment();
    // Makes sure the bubble already shows its text when the call-out opens; an existing rendering
    // is kept.
    if (renderedImage == nullptr)
        renderText();
    showCallOut();
}

void SxBubbleItem::readFromState(const SxPropertySet& set, const SxFunItemStateOptions& options)
{
    SxFunItem::readFromState(set, options);
    // An index outside the list reads as the default font (fontAt).
    currentSelectedFont = set.getIntValue("currentSelectedFont", 0);
    alignmentMode = set.getIntValue("alignmentMode", 0);
    // A set without this key keeps the present text. Line breaks are removed before the cut, so
    // they do not count towards the limit.
    text = set.getValue("text", text).removeCharacters("\r\n").substring(0, maxTextLength);
    // The pixel takes alpha first, then red, green and blue.
    textColour = SxRgbaPixel{colourByte(set, "textColorAlpha"), colourByte(set, "textColorRed"),
                             colourByte(set, "textColorGreen"), colourByte(set, "textColorBlue")};
    syncControls();
    refreshControls();
}

void SxBubbleItem::writeToState(SxPropertySet& set) const
{
    SxFunItem::writeToState(set);
    // The font is stored as its place in the installed list, not by name, and fontAt covers an
    // index that the list does not have.
    set.setIntValue("currentSelectedFont", currentSelectedFont);
    set.setIntValue("alignmentMode", alignmentMode);
    set.setStringValue("text", text);
    set.setIntValue("textColorRed", textColour.red);
    set.setIntValue("textColorGreen", textColour.green);
    set.setIntValue("textColorBlue", textColour.blue);
    set.setIntValue("textColorAlpha", textColour.alpha);
}

juce::String SxBubbleItem::getTypeName() const
{
    return getStaticTypeName();
}

juce::String SxBubbleItem::getStaticTypeName()
{
    return "BubbleItem";
}

SxImageRgbaBytes* SxBubbleItem::getDisplayImage() const
{
    // The bubble keeps ownership, and renderText deletes the rendered picture, so a caller must
    // not hold this pointer across a redraw.
    return renderedImage != nullptr ? renderedImage : image;
}

void SxBubbleItem::syncAlignmentSegment()
{
    if (alignmentBar != nullptr)
        alignmentBar->setSelectedIndex(juce::jlimit(0, 2, alignmentMode));
}

void SxBubbleItem::syncControls()
{
    if (colorPicker != nullptr)
    {
        colorPicker->setColor(textColour);
        colorPicker->repaint();
    }
    // An index of -1 becomes id 0 and clears the selection. The notification lets a changed
    // selection run comboBoxChanged, which redraws the text in the new font.
    if (fontComboBox != nullptr)
        fontComboBox->setSelectedId(currentSelectedFont + 1, juce::sendNotification);
    if (textEditor != nullptr)
    {
        // This too sends a change message, but JUCE's setText does nothing when the text is
        // already the same, so the round trip through textEditorTextChanged comes to rest.
        textEditor->setText(text, true);
        textEditor->setFont(fontAt(currentSelectedFont, 40.0f));
    }
}

void SxBubbleItem::renderText()
{
    // The old rendering goes even when the checks below stop the method, so getDisplayImage then
    // falls back to the plain picture.
    delete std::exchange(renderedImage, nullptr);
    if (image == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
        return;
    juce::Image canvas = image->toImage();
    {
        // The inner block ends the Graphics object before the canvas is turned into renderedImage,
        // so all drawing is finished by then.
        juce::Graphics g(canvas);
        // 0 is left and 2 is right, and any other value centres. The text starts at the top of the
        // box in each case.
        const auto justification = alignmentMode == 0   ? juce::Justification::topLeft
                                   : alignmentMode == 2 ? juce::Justification::topRight
                                                        : juce::Justification::centredTop;
        // Only red, green and blue are used, so the text is drawn opaque whatever alpha is stored.
        g.setColour(juce::Colour::fromRGB(textColour.red, textColour.green, textColour.blue));
        // The box edges count as inside, hence the 1: left 10 and right 109 give a width of 100.
        // The cast drops fractions.
        const float w = (float)(int)(textBox.right - textBox.left + 1.0f);
        const float h = (float)(int)(textBox.bottom - textBox.top + 1.0f);
        if (w > 0.0f && h > 0.0f && text.isNotEmpty())
        {
            juce::GlyphArrangement glyphs;
            // A margin of 5 percent is left on each side, so a box 100 wide at left 10 has its
            // text from 15 to 105. The text may wrap to 8 lines, and the scale of 1 keeps letters
            // from being squeezed sideways.
            glyphs.addFittedText(fontAt(currentSelectedFont, 225.0f), text, textBox.left + 0.05f * w,
                                 textBox.top + 0.05f * h, 0.9f * w, 0.9f * h, justification, 8, 1.0f);
            glyphs.draw(g);
        }
    }
    renderedImage = new SxImageRgbaBytes(canvas);
    // Called once the new picture is in place, so the redraw of the bubble's bounds can already
    // show it.
    if (auto* host = SxToolHost::getInstance())
        host->renderRegionNow(getBounds(), false);
}

void SxBubbleItem::closeEditor()
{
    refreshControls();
    syncControls();
    // The panel leaves with its box; the dismissal ends in editorClosed.
    if (callOut != nullptr)
        callOut->dismiss();
    else
        editorClosed();
}

void SxBubbleItem::comboBoxChanged(juce::ComboBox* box)
{
    if (box != fontComboBox || fontComboBox == nullptr)
        return;
    // Undoes the shift by 1 used for item ids. No selection, id 0, becomes -1, which fontAt turns
    // into the default font.
    currentSelectedFont = fontComboBox->getSelectedId() - 1;
    if (textEditor != nullptr)
    {
        const auto font = fontAt(currentSelectedFont, 40.0f);
        // Restyles the words already typed; setFont would affect only text added later.
        textEditor->applyFontToAllText(font, true);
    }
    renderText();
}

void SxBubbleItem::colorChanged(juce::Component*, SxRgbaPixel colour)
{
    // An unchanged colour costs no redraw, which also covers a report of the colour that
    // syncControls has just put into the picker.
    if (colour.alpha == textColour.alpha && colour.red == textColour.red && colour.green == textColour.green &&
        colour.blue == textColour.blue)
        return;
    textColour = colour;
    syncControls();
    renderText();
}

void SxBubbleItem::segmentChanged(int index, SegmentController* bar)
{
    // Only this bubble's own bar may set the alignment, while the redraw below happens for any
    // caller.
    if (bar != nullptr && bar == alignmentBar)
        alignmentMode = index;
    renderText();
}

void SxBubbleItem::textEditorTextChanged(juce::TextEditor& editor)
{
    // The field is set before syncControls runs, which would otherwise write the old text back
    // over what was just typed.
    text = editor.getText().removeCharacters("\r\n");
    renderText();
    refreshControls();
    syncControls();
}
