/*
 * Draws and runs a dark combo box, a captioned row around it, and a pop-over list of clickable
 * rows. In the combo box a choice travels from the asynchronous menu through the box's own
 * setSelectedId, which updates the framework's selection and refits the label's font; the
 * captioned row passes the resulting change to its listener. The look object supplies the drawing
 * and measuring, and has to outlive its use by the box. The pop-over collects its rows first, then
 * showPopover builds the scrolling list, places the rows and opens a modal call-out, which ends in
 * either a row click or a dismissal.
 */
#include "widgets/SxComboBox.h"

#include "platform/SxModalAnswer.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabel.h"
#include "widgets/SxToolkitHost.h"

namespace
{
const juce::Colour boxGrey(65, 65, 65);
const juce::Colour textWhite(255, 255, 255);

// The installed typeface names, gathered once per process.
const juce::StringArray& installedTypefaceNames()
{
    // The scan runs at the first call, so a typeface installed later is not found until the
    // program restarts.
    static const juce::StringArray names = juce::Font::findAllTypefaceNames();
    return names;
}
} // namespace

void SxComboBoxLookAndFeel::drawBubble(juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                                       const juce::Rectangle<float>& body)
{
    juce::Path outline;
    // The area passed second joins the body with a one-pixel square at the tip, so that the arrow
    // has room to reach the tip. The arrow's base shrinks with small bubbles: a body of 200 x 40
    // gives min(15, 40, 8) = 8.
    outline.addBubble(body.reduced(0.5f), body.getUnion(juce::Rectangle<float>(tip.x, tip.y, 1.0f, 1.0f)), tip, 5.0f,
                      juce::jmin(15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f));
    g.setColour(bubble.findColour(juce::BubbleComponent::backgroundColourId));
    g.fillPath(outline);
    g.setColour(juce::Colours::white.withAlpha(0.8f));
    g.strokePath(outline, juce::PathStrokeType(2.0f));
}

void SxComboBoxLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY,
                                         int buttonW, int buttonH, juce::ComboBox& box)
{
    g.fillAll(box.findColour(juce::ComboBox::backgroundColourId));
    // A disabled box keeps its background but shows no arrows.
    if (!box.isEnabled())
        return;
    const float bx = (float)buttonX, by = (float)buttonY, bw = (float)buttonW, bh = (float)buttonH;
    juce::Path arrows;
    // Two triangles point away from each other around the middle. In a 20 x 20 button area at the
    // origin the upper one has its apex at y 5 and its base at y 9, the lower one its base at y 11
    // and its apex at y 15, both from x 6 to 14.
    arrows.addTriangle(bx + 0.5f * bw, by + 0.25f * bh, bx + 0.3f * bw, by + 0.45f * bh, bx + 0.7f * bw,
                       by + 0.45f * bh);
    arrows.addTriangle(bx + 0.5f * bw, by + 0.75f * bh, bx + 0.3f * bw, by + 0.55f * bh, bx + 0.7f * bw,
                       by + 0.55f * bh);
    g.setColour(box.findColour(juce::ComboBox::arrowColourId));
    g.fillPath(arrows);
    juce::ignoreUnused(width, height);
}

juce::Font SxComboBoxLookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return juce::Font(13.0f, juce::Font::plain);
}

juce::Label* SxComboBoxLookAndFeel::createComboBoxTextBox(juce::ComboBox&)
{
    return new juce::Label({}, {});
}

void SxComboBoxLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // Leaves the right end to the arrows, which the framework draws from the label's right edge
    // onwards. A box of 120 x 24 gets a label 99 wide, ending at x 100, and an arrow area 20 wide.
    label.setBounds(1, 1, box.getWidth() - box.getHeight() + 3, box.getHeight() - 2);
    // Changes the height only, so a typeface chosen by setSelectedId stays.
    label.setFont(label.getFont().withHeight(13.0f));
    label.setColour(juce::Label::textColourId, box.findColour(juce::ComboBox::textColourId));
}

void SxComboBoxLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

void SxComboBoxLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                              bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                              const juce::String& text, const juce::String&,
                                              const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        // A dark line directly above a light one gives an engraved groove, inset by 5 pixels at
        // both ends.
        auto r = area.reduced(5, 0).toFloat();
        const float y = r.getCentreY();
        g.setColour(juce::Colours::black.withAlpha((juce::uint8)51));
        g.fillRect(r.getX(), y, r.getWidth(), 1.0f);
        g.setColour(juce::Colours::white.withAlpha((juce::uint8)102));
        g.fillRect(r.getX(), y + 1.0f, r.getWidth(), 1.0f);
        return;
    }

    auto r = area.reduced(1);
    juce::Colour colour = textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId);
    // An inactive item under the mouse gets no highlight. On an active one the highlighted text
    // colour also replaces a colour set for the item itself.
    if (isHighlighted && isActive)
    {
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect(r);
        colour = findColour(juce::PopupMenu::highlightedTextColourId);
    }
    g.setColour(colour.withMultipliedAlpha(isActive ? 1.0f : 0.3f));

    juce::Font font = getPopupMenuFont();
    if (previewFonts)
    {
        // The name has to match exactly, including case; other texts use the default typeface at
        // the same size.
        font = installedTypefaceNames().contains(text) ? juce::Font(text, 13.0f, juce::Font::plain)
                                                        : juce::Font(13.0f, juce::Font::plain);
    }
    // The factor 1.3 is the one getIdealPopupMenuItemSize uses, so text and row height agree. A
    // row 13 high limits the font to 10.
    const float maxFontHeight = (float)area.getHeight() / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight(maxFontHeight);
    g.setFont(font);

    // The column is cut off even without an icon or tick, which keeps the texts of all rows
    // aligned. A row 24 high leaves r 22 high, so the column is 27 wide and the picture area 21 x
    // 16. An icon takes precedence over the tick.
    auto iconArea = r.removeFromLeft((r.getHeight() * 5) / 4).reduced(3).toFloat();
    if (icon != nullptr)
        icon->drawWithin(g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                         1.0f);
    else if (isTicked)
        g.fillPath(getTickShape(1.0f),
                   getTickShape(1.0f).getTransformToScaleToFit(iconArea.reduced(iconArea.getWidth() / 5, 0), true));

    if (hasSubMenu)
    {
        // The arrow scales with the font: an ascent of 10 gives a height of 6, and 9 pixels are
        // then taken from the text's room.
        const float arrowH = 0.6f * font.getAscent();
        const float x = (float)r.getRight() - arrowH;
        const float halfH = (float)r.getCentreY();
        juce::Path arrow;
        arrow.addTriangle(x, halfH - arrowH * 0.5f, x, halfH + arrowH * 0.5f, x + arrowH * 0.6f, halfH);
        g.fillPath(arrow);
        r.removeFromRight((int)arrowH + 3);
    }
    r.removeFromRight(3);
    // The text stays on one line and may be squeezed to 70 percent of its width before it is
    // shortened.
    g.drawFittedText(text, r, juce::Justification::centredLeft, 1, 0.7f);
}

juce::Font SxComboBoxLookAndFeel::getPopupMenuFont()
{
    return juce::Font(13.0f, juce::Font::plain);
}

void SxComboBoxLookAndFeel::drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    const float w = (float)width, h = (float)height;
    const float halfWidth = 0.3f * h;
    // Base and apex swap places for the two directions. In a strip 24 high the up arrow has its
    // base at 14.4 and its apex at 7.2; the width only centres it.
    const float base = isScrollUpArrow ? 0.6f * h : 0.3f * h;
    const float apex = isScrollUpArrow ? 0.3f * h : 0.6f * h;
    juce::Path arrow;
    arrow.addTriangle(w * 0.5f - halfWidth, base, w * 0.5f + halfWidth, base, w * 0.5f, apex);
    g.setColour(juce::Colour(0, 255, 255));
    g.fillPath(arrow);
}

void SxComboBoxLookAndFeel::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator,
                                                      int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }
    auto font = getPopupMenuFont();
    // Applies the same limit as drawPopupMenuItem, so the width is measured at the height the text
    // is drawn with.
    if (standardMenuItemHeight > 0 && font.getHeight() > (float)standardMenuItemHeight / 1.3f)
        font.setHeight((float)standardMenuItemHeight / 1.3f);
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : juce::roundToInt(font.getHeight() * 1.3f);
    // Two row heights are added for the icon column and the margins. Without a standard height a
    // 13 high font gives a row of 17 and 34 pixels of extra width. The measure uses the plain menu
    // font even when previewFonts draws the item in another typeface.
    idealWidth = font.getStringWidth(text) + idealHeight * 2;
}

// ---------------------------------------------------------------------------

SxComboBox::SxComboBox(const juce::String& name, int maximumPopupHeight, bool previewFonts)
    : juce::ComboBox(name), maximumPopupHeight(maximumPopupHeight), previewFonts(previewFonts)
{
    look = std::make_unique<SxComboBoxLookAndFeel>();
    look->previewFonts = previewFonts;
    // The menu's drawing methods ask the look for their colours, while drawComboBox asks the box,
    // so both objects are given a set.
    look->setColour(juce::PopupMenu::backgroundColourId, boxGrey);
    look->setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(119, 119, 119));
    look->setColour(juce::PopupMenu::textColourId, textWhite);
    look->setColour(juce::PopupMenu::highlightedTextColourId, textWhite);
    look->setColour(juce::ComboBox::arrowColourId, juce::Colour(180, 180, 180));
    setColour(juce::ComboBox::backgroundColourId, boxGrey);
    setColour(juce::ComboBox::textColourId, textWhite);
    setColour(juce::ComboBox::arrowColourId, juce::Colour(180, 180, 180));
    setColour(juce::BubbleComponent::backgroundColourId, boxGrey);
    setLookAndFeel(look.get());
}

SxComboBox::~SxComboBox()
{
    // The menu is dismissed before its parent area goes. The look is detached last but still in
    // this body, because the member that owns it is destroyed before the framework's base class.
    hidePopup();
    deletePopupArea();
    setLookAndFeel(nullptr);
}

void SxComboBox::deletePopupArea()
{
    // The pointer is null when no area was made or the top-level component has already deleted it;
    // the delete then does nothing.
    delete popupArea.getComponent();
    popupArea = nullptr;
}

juce::Label* SxComboBox::getTextLabel() const
{
    // The framework keeps its label private, so it is searched for among the children. It is
    // looked up at each use because a change of look replaces the label.
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            return label;
    return nullptr;
}

// The framework's method of this name is not virtual: a call through a juce::ComboBox pointer
// bypasses this one, and with it lastSelectedId and the font update.
void SxComboBox::setSelectedId(int id, juce::NotificationType notification)
{
    juce::String text;
    // The search includes sub-menus. Id 0 stands for no selection and is also carried by entries
    // that cannot be chosen, so it never matches and leaves the text empty.
    for (juce::PopupMenu::MenuItemIterator iterator(*getRootMenu(), true); iterator.next();)
        if (iterator.getItem().itemID == id && id != 0)
        {
            text = iterator.getItem().text;
            break;
        }
    auto* label = getTextLabel();
    const bool textDiffers = label != nullptr && label->getText() != text;
    // Selecting the current id again does nothing, unless the item's text no longer equals the
    // shown one, as after a renaming.
    if (id == lastSelectedId && !textDiffers)
        return;
    const int previous = lastSelectedId;
    // Stored before the framework is called, since a synchronous listener may call back into this
    // method and has to find the new id.
    lastSelectedId = id;
    // The framework's selection updates the text, the current id and the
    // value; the first selection of an empty box tells nobody.
    juce::ComboBox::setSelectedId(id, previous != 0 ? notification : juce::dontSendNotification);
    if (label != nullptr)
    {
        // The typeface named by the text where one is installed, else the
        // default; 17 high, less where the label is too low to show it whole.
        const auto border = label->getBorderSize();
        const float fitting = (float)(label->getHeight() - border.getTopAndBottom() - 2);
        // With a border of 1 at top and bottom, a label 22 high could fit 18 and gets 17, while
        // one 18 high gets 14. A label not yet laid out has height 0, which would give a negative
        // size, so it takes the full 17.
        const float height = label->getHeight() > 0 ? juce::jmin(17.0f, fitting) : 17.0f;
        label->setFont(juce::Font(text, text, height));
        label->setText(text, juce::dontSendNotification);
    }
    repaint();
}

void SxComboBox::showPopup()
{
    auto* label = getTextLabel();
    auto* topLevel = getTopLevelComponent();
    // The code below needs the label for the options and a parent other than the box for the area;
    // otherwise the framework's own pop-up is used.
    if (label == nullptr || topLevel == nullptr || topLevel == this)
    {
        juce::ComboBox::showPopup();
        return;
    }

    // Works on a copy, so the ticks and the placeholder entry never reach the box's real menu.
    juce::PopupMenu menu(*getRootMenu());
    const int selected = getSelectedId();
    for (juce::PopupMenu::MenuItemIterator iterator(menu, true); iterator.next();)
    {
        auto& item = iterator.getItem();
        // Without this check an empty box, whose selected id is 0, would tick the headings and
        // other entries with id 0.
        if (item.itemID != 0)
            item.isTicked = item.itemID == selected;
    }
    if (menu.getNumItems() == 0)
        menu.addItem(1, getTextWhenNoChoicesAvailable(), false, false);
    menu.setLookAndFeel(popupLookAndFeel != nullptr ? popupLookAndFeel : look.get());

    auto options = look->getOptionsForComboBoxPopupMenu(*this, *label);
    if (maximumPopupHeight > 0)
    {
        // The menu lives in an area that starts at the box's top and leaves
        // the menu maximumPopupHeight (the framework keeps 24 pixels and a
        // border on each side free); near the bottom the area lies above.
        const int border = look->getPopupMenuBorderSizeWithOptions(options);
        const auto box = topLevel->getLocalArea(this, getLocalBounds());
        const int areaHeight = maximumPopupHeight + 24 + 2 * border;
        // With a limit of 200 and a border of 2 the area is 228 high. A box from y 300 to 324 in a
        // component 400 high would put it at 298 to 526, so it moves to 98 to 326, ending one
        // border below the box.
        juce::Rectangle<int> area(0, box.getY() - border, topLevel->getWidth(), areaHeight);
        if (area.getBottom() > topLevel->getHeight())
            area.setY(box.getBottom() + border - areaHeight);
        // The area of the previous showing is still there, because closing the menu does not
        // remove it.
        deletePopupArea();
        popupArea = new juce::Component("SxComboBoxPopupArea");
        // The area spans the whole width of the top-level component, so it lets clicks through
        // itself and only its child, the menu, receives them.
        popupArea->setInterceptsMouseClicks(false, true);
        popupArea->setBounds(area);
        topLevel->addAndMakeVisible(popupArea.getComponent());
        options = options.withParentComponent(popupArea.getComponent());
    }

    // This returns at once and the answer comes later, when the box may be gone; the safe pointer
    // is then null and the result is dropped.
    menu.showMenuAsync(options, sxModalAnswer([safeThis = juce::Component::SafePointer<SxComboBox>(this)](int result) {
        if (auto* box = safeThis.getComponent())
        {
            // Resets the framework's note that a menu is open, without which the next click on the
            // box would not open it. Result 0 means nothing was chosen and leaves the selection
            // alone.
            box->hidePopup();
            if (result != 0)
                box->setSelectedId(result);
        }
    }));
}

juce::Rectangle<int> SxComboBox::getPopupBounds() const
{
    // Without a maximumPopupHeight above 0 no area is made, so the result is empty even while a
    // menu is open.
    if (popupArea == nullptr || popupArea->getNumChildComponents() == 0)
        return {};
    auto* menuWindow = popupArea->getChildComponent(0);
    return popupArea->getParentComponent()->getLocalArea(menuWindow, menuWindow->getLocalBounds());
}

// ---------------------------------------------------------------------------

SxLabelComboBox::SxLabelComboBox(const juce::String& name, const juce::String& caption, SxComboBoxCallback* listener,
                                 int maximumPopupHeight)
    : SxComponent(name), listener(listener)
{
    setBounds(juce::String("0, 0, left + parent.width, top + 20"));
    auto* label = new SxLabel("SxLabelSliderLabel", caption);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setBounds(0, 1, 190, 23);
    label->setJustificationType(juce::Justification::centredLeft);
    label->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);

    comboBox = new SxComboBox(name, maximumPopupHeight, false);
    comboBox->setColour(juce::PopupMenu::backgroundColourId, boxGrey);
    addAndMakeVisible(comboBox);
    sxSetBounds(*comboBox, "0, 0, left + parent.width, top + 24");
    // A caption 60 wide puts the box's left edge at 65. The third term comes to the parent's
    // width, so the box ends at the row's right edge.
    sxSetBounds(*comboBox, juce::String(label->getTextWidth()) +
                               " + 5, 0, left + parent.width - left, top + parent.height");
    comboBox->addListener(this);
}

SxLabelComboBox::~SxLabelComboBox()
{
    // The inner box has to be alive here, so it must not be deleted ahead of its row.
    comboBox->removeListener(this);
}

void SxLabelComboBox::addItem(const juce::String& text, int id)
{
    comboBox->addItem(text, id);
}

void SxLabelComboBox::setSelectedId(int id)
{
    // The framework delivers this notification from the message loop, so the listener hears of it
    // after this call has returned.
    comboBox->setSelectedId(id, juce::sendNotification);
}

int SxLabelComboBox::getSelectedId()
{
    return comboBox->getSelectedId();
}

void SxLabelComboBox::comboBoxChanged(juce::ComboBox* box)
{
    if (listener != nullptr)
        listener->comboBoxChanged(box);
}

// ---------------------------------------------------------------------------

SxPopoverComboBox::SxPopoverComboBox(const juce::String& name, int popupWidth, int maximumPopupHeight,
                                     bool verticalOnly)
    : SxComponent(juce::String()), popupWidth(popupWidth), maximumPopupHeight(maximumPopupHeight), verticalOnly(verticalOnly)
{
    setName(name);
}

SxPopoverComboBox::~SxPopoverComboBox()
{
    // Rows never shown have no parent; the others go with the list.
    for (auto& item : items)
        if (item.button != nullptr && item.button->getParentComponent() == nullptr)
            delete item.button;
    items.clear();
    // The call-out box gives its content back; the frame then deletes the
    // scroller, which deletes the list and its rows.
    delete callOut;
    callOut = nullptr;
    if (listFrame != nullptr)
    {
        // The frame is still a child here when no call-out was opened for it, and is taken out
        // before it is deleted.
        if (listFrame->getParentComponent() == this)
            removeChildComponent(listFrame);
        delete listFrame;
        listFrame = nullptr;
        scroller = nullptr;
        listHolder = nullptr;
    }
}

void SxPopoverComboBox::setItemHeight(int height)
{
    // Takes effect in showPopover, so it has to be set before that call.
    itemHeight = height;
}

void SxPopoverComboBox::addRow(const juce::String& text, const juce::Image& image, float normalOpacity)
{
    // The name is the row's index in items, and buttonClicked reads it back; reordering or
    // removing items would make clicks report the wrong row. Until placeRow gives the button a
    // parent, the destructor is what deletes it.
    auto* button = new SxImageButton(juce::String((int)items.size()));
    button->setImages(false, true, false, image, normalOpacity, {}, image, 1.0f, {}, image, 1.0f, {});
    button->addListener(this);
    button->setEnabled(true);
    items.push_back({text, button});
}

void SxPopoverComboBox::addItem(const juce::String& text)
{
    // Opacity 0 hides the picture while the row is idle; the other two states use 1.0, so it
    // serves as the highlight.
    addRow(text, sxInterfaceImage("ShareTableButton_Down"), 0.0f);
}

void SxPopoverComboBox::addItem(const juce::String& text, const juce::Image& image)
{
    addRow(text, image, 0.9f);
}

void SxPopoverComboBox::setItemEnabled(const juce::String& text, bool enabled)
{
    // Rows sharing the same text are switched together, and an unknown text changes nothing.
    for (auto& item : items)
        if (item.text == text)
            item.button->setEnabled(enabled);
}

void SxPopoverComboBox::showPopover(juce::Component* anchor)
{
    const int count = (int)items.size();
    // Each row takes 3 pixels more than its height for the separator. Four rows of 32 make a list
    // of 140; with a maximum of 100 the frame is 100 high and the list scrolls inside it.
    const int listHeight = (itemHeight + 3) * count;
    buildList(juce::jmin(listHeight, maximumPopupHeight));
    listHolder->setSize(popupWidth, listHeight);

    const auto separator = sxInterfaceImage("breaker-bar_share");
    int y = 0;
    for (int i = 0; i < count; ++i)
    {
        placeRow(i, y);
        auto* line = new SxImageComponent();
        line->setImage(separator, juce::RectanglePlacement::stretchToFit);
        listHolder->addAndMakeVisible(line);
        // For a first row 32 high the line starts at y 33 and the next row at 35.
        line->setBounds(3, y + itemHeight + 1, listHolder->getWidth() - 6, separator.getHeight() / 2);
        line->setInterceptsMouseClicks(false, false);
        y += itemHeight + 3;
    }
    openCallOut(anchor);
}

void SxPopoverComboBox::buildList(int visibleHeight)
{
    if (scroller != nullptr)
        return;
    // The call-out box takes toolkit components: a frame of the list's
    // size carries the scroller into it.
    listFrame = new SxComponent("SxPopoverComponentFrame");
    // The frame belongs to this component until a call-out takes it over.
    addAndMakeVisible(listFrame);
    listFrame->setBounds(0, 0, popupWidth, visibleHeight);
    scroller = new SxScroller("SxPopoverComponentScroller");
    scroller->addMouseListener(this, true);
    scroller->setInterceptsMouseClicks(true, true);
    listFrame->addAndMakeVisible(scroller);
    scroller->setBounds(0, 0, popupWidth, visibleHeight);
    scroller->setScrollBarsShown(true, false);
    scroller->setScrollBarThickness(10);
    scroller->horizontalDrag = false;
    listHolder = new SxComponent("SxLayoutComponentScrollerInsideComponent");
    // The second argument hands the list to the scroller, which deletes it together with the rows
    // and separators in it.
    scroller->setViewedComponent(listHolder, true);
    listHolder->addMouseListener(scroller, true);
}

void SxPopoverComboBox::placeRow(int index, int y)
{
    auto* button = items[(size_t)index].button;
    listHolder->addAndMakeVisible(button);
    button->setBounds(0, y, listHolder->getWidth(), itemHeight);
    const juce::String labelName = "popovercomboBoxLabel" + juce::String(index);
    // A row placed earlier already carries its label, so only its position is renewed.
    for (auto* child : button->getChildren())
        if (child->getName() == labelName)
            return;
    auto* label = new juce::Label(labelName, items[(size_t)index].text);
    label->setFont(juce::Font(14.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    button->addAndMakeVisible(label);
    sxSetBounds(*label, "0, 0, left + parent.width, top + parent.height");
    label->setJustificationType(juce::Justification::centred);
    // Clicks on the text have to reach the button underneath.
    label->setInterceptsMouseClicks(false, false);
}

void SxPopoverComboBox::openCallOut(juce::Component* anchor)
{
    auto* host = SxToolkitHost::getInstance();
    auto* window = host != nullptr ? host->getMainWindow() : nullptr;
    // Without a main window or an anchor nothing opens and the callback hears nothing; the list
    // stays a child of this component.
    if (window == nullptr || anchor == nullptr)
        return;
    // The anchor's bounds are relative to its parent, so the conversion to window coordinates
    // starts from there.
    const auto target = window->getLocalArea(anchor->getParentComponent(), anchor->getBounds());
    callOut = new SxCallOutBox(listFrame, target, window, verticalOnly);
    // Set before the box is shown, so that a dismissal can be reported to controlChanged.
    callOut->owner = this;
    host->showModal(callOut, false);
}

void SxPopoverComboBox::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    const int index = button->getName().getIntValue();
    // A row without an owner to tell still closes the list.
    if (callback != nullptr)
        callback->itemChosen(this, index);
    if (callOut != nullptr)
    {
        // The modal state ends before the box is deleted, and the pointer is cleared so that the
        // destructor does not delete it again.
        if (auto* host = SxToolkitHost::getInstance())
            host->endModal(callOut);
        delete callOut;
        callOut = nullptr;
    }
}

void SxPopoverComboBox::controlChanged(juce::Component*)
{
    // The call-out is not deleted here; it stays until the destructor runs.
    if (callback != nullptr)
        callback->popoverDismissed(this);
}
