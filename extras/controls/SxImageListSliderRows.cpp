/*
 * Builds rows that pair the slider inherited from SxSlider with one or two image lists, and in
 * some rows with a colour chip or a second slider. The constructors, directly or through a build
 * method, place caption and slider and let addRowList create the list's set-up, fed either by
 * explicit items or by a group name. Afterwards an owner selects images by name, listens to the
 * sliders and calls update to bring the row in line with its bound values. Four of the six rows
 * stop building when the label text is empty, so their later methods allow for a list that does
 * not exist.
 */
#include "extras/controls/SxImageListSliderRows.h"

#include "extras/controls/SxExtraSliderRows.h"
#include "widgets/SxImageListVariants.h"
#include "widgets/SxLabelColorPickers.h"

namespace
{
constexpr const char* rowBounds = "0, 0, left + parent.width, top + 60";
// Serves as the panel bounds for lists whose row takes none from its caller.
constexpr const char* wholeParent = "0, 0, left + parent.width, top + parent.height";

// Moves the caption without changing the size sxMakeRowCaption gave it. The label is returned so
// that a row can keep, resize or place it anew.
juce::Label* addCaption(juce::Component& row, const juce::String& name, const juce::String& text, int x, int y)
{
    auto* caption = sxMakeRowCaption(name, text);
    row.addAndMakeVisible(caption);
    caption->setTopLeftPosition(x, y);
    return caption;
}

// A row's list: named when the name is given, added, filled with its items,
// set up as the rows' lists are (tile backing and selection marker only where
// the row takes them), built and placed.
template <typename List>
List* addRowList(juce::Component& row, List* list, const juce::String& name, const juce::String& group,
                 const SxImageListItems* items, const juce::String& title, const bool* tileBacking,
                 const bool* selectionMarker, const juce::String& bounds)
{
    // Rows that pass an empty name leave the list with the name it already has.
    if (name.isNotEmpty())
        list->setName(name);
    row.addAndMakeVisible(list);
    // A null pointer stands for "not chosen by this row" and is different from false: the list
    // then keeps its own setting. The same holds for selectionMarker below, and showNumbers is
    // handed back to the list as it was.
    if (tileBacking != nullptr)
        list->showTileShadow = *tileBacking;
    SxLabelImageList::configure(*list, group, items, title, list->showNumbers,
                                selectionMarker != nullptr ? *selectionMarker : list->showSelectionFrame);
    // The bounds refer to the parent's size, so the list has to be in the row by now.
    sxSetBounds(*list, bounds);
    return list;
}

// The entries are not tested for null, so a caller with an optional slider has to check it first.
// A null owner registers nothing, and adding the same listener twice has no further effect in
// JUCE.
void addToSliders(juce::Slider::Listener* owner, std::initializer_list<juce::Slider*> sliders)
{
    if (owner == nullptr)
        return;
    for (auto* s : sliders)
        s->addListener(owner);
}

// A template because the rows hold lists of different classes. The null test covers rows whose
// construction stopped at an empty label; the selection is then dropped without notice.
template <typename List>
void selectIn(List* list, const juce::String& name)
{
    if (list != nullptr)
        list->selectItemByName(name);
}
} // namespace

// ---------------------------------------------------------------------------

SxLabelImageListSlider::SxLabelImageListSlider(const juce::String& name, juce::Component* popupParent,
                                               const juce::String& labelText, const SxImageListItems& items,
                                               const juce::String& title, bool fullScreenPanel, bool useCallOut,
                                               const juce::String& panelBounds, bool tileBacking,
                                               bool selectionMarker)
    : SxSlider(name, popupParent)
{
    // The items are given directly, so the group is empty. This route builds the tall layout, as
    // compact is false.
    build(name, labelText, {}, &items, title, fullScreenPanel, useCallOut, panelBounds, tileBacking,
          selectionMarker, false);
}

SxLabelImageListSlider::SxLabelImageListSlider(const juce::String& name, juce::Component* popupParent,
                                               const juce::String& labelText, const juce::String& group,
                                               const juce::String& title, bool fullScreenPanel, bool useCallOut,
                                               const juce::String& panelBounds, bool tileBacking,
                                               bool selectionMarker, bool compact)
    : SxSlider(name, popupParent)
{
    // A null items pointer tells the list set-up to go by the group name instead.
    build(name, labelText, group, nullptr, title, fullScreenPanel, useCallOut, panelBounds, tileBacking,
          selectionMarker, compact);
}

void SxLabelImageListSlider::build(const juce::String& name, const juce::String& labelText,
                                   const juce::String& group, const SxImageListItems* items,
                                   const juce::String& title, bool fullScreenPanel, bool useCallOut,
                                   const juce::String& panelBounds, bool tileBacking, bool selectionMarker,
                                   bool compact)
{
    // With an empty label the row gets no bounds, caption or list here, and just the inherited
    // slider remains.
    if (labelText.isEmpty())
        return;
    if (compact)
    {
        // The compact row sets the caption beside the slider, not above it. The caption is held to
        // a width of 95 so that it ends before the slider, which starts at 100. In a row 300 wide
        // the slider ends at 240 and the list takes 249 to 299.
        setBounds("0, 3, left + parent.width, top + 50");
        label = addCaption(*this, "SxLabelImageListSliderLabel", labelText, 0, 10);
        label->setSize(95, 23);
        sxSetBounds(*slider, "100, 8, parent.width - 50 - 10, top + 34");
    }
    else
    {
        setBounds(rowBounds);
        label = addCaption(*this, "SxLabelImageListSliderLabel", labelText, 0, 5);
        // The right edge counts from the slider's left: in a row 300 wide it is 5 + 300 - 60 =
        // 245, 4 short of the list at 249.
        sxSetBounds(*slider, "5, 18, left + parent.width - 50 - 10, top + 34");
    }
    // The two flags go in as addresses of parameters, which is enough because addRowList reads
    // them before it returns.
    imageList = addRowList(*this, new GenericImageList(fullScreenPanel, useCallOut, panelBounds, false), name, group,
                           items, title, &tileBacking, &selectionMarker,
                           compact ? "parent.width - 50 - 1, 0, left + 50, top + 50"
                                   : "parent.width - 50 - 1, 10, left + 50, top + 50");
}

void SxLabelImageListSlider::selectImageByName(const juce::String& name)
{
    selectIn(imageList, name);
}

void SxLabelImageListSlider::addListenerToAll(juce::Slider::Listener* owner)
{
    addToSliders(owner, {slider});
}

void SxLabelImageListSlider::update()
{
    // The name is selected last, after the list has refreshed itself, so the owner's variable has
    // the final say on the selection. Without selectedNamePointer this method selects nothing
    // itself.
    if (imageList != nullptr)
        imageList->update();
    slider->readBoundValue();
    if (selectedNamePointer != nullptr)
        selectImageByName(*selectedNamePointer);
}

// ---------------------------------------------------------------------------

SxLabelMultiSelectionImageListSlider::SxLabelMultiSelectionImageListSlider(
    const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
    const SxImageListItems& items, const juce::String& title, bool fullScreenPanel, bool useCallOut,
    const juce::String& panelBounds, bool tileBacking, bool selectionMarker)
    : SxSlider(name, popupParent)
{
    // The same rule as in SxLabelImageListSlider: no label text, no caption and no list.
    if (labelText.isEmpty())
        return;
    setBounds(rowBounds);
    // The caption has the same component name as the one in SxLabelImageListSlider, so a search by
    // that name does not tell the two kinds of row apart.
    label = addCaption(*this, "SxLabelImageListSliderLabel", labelText, 0, 5);
    sxSetBounds(*slider, "5, 18, left + parent.width - 50 - 10, top + 34");
    // The row's name goes to the list twice, through its constructor and again through addRowList.
    imageList = addRowList(*this, new MultiSelectionImageList(name, fullScreenPanel, useCallOut, panelBounds), name,
                           {}, &items, title, &tileBacking, &selectionMarker,
                           "parent.width - 50 - 1, 10, left + 50, top + 50");
}

void SxLabelMultiSelectionImageListSlider::selectImageByName(const juce::String& name)
{
    selectIn(imageList, name);
}

void SxLabelMultiSelectionImageListSlider::addListenerToAll(juce::Slider::Listener* owner)
{
    addToSliders(owner, {slider});
}

void SxLabelMultiSelectionImageListSlider::update()
{
    // No name is selected here, unlike in SxLabelImageListSlider; the row leaves the selection to
    // the list and to selectImageByName.
    if (imageList != nullptr)
        imageList->update();
    slider->readBoundValue();
}

// ---------------------------------------------------------------------------

SxLabelImageListSliderWithColorPickerInImageList::SxLabelImageListSliderWithColorPickerInImageList(
    const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
    const juce::String& pickerText, SxRgbaPixel* colour, const SxImageListItems& items, const juce::String& title,
    bool fullScreenPanel, bool useCallOut, const juce::String& panelBounds)
    : SxSlider(name, popupParent)
{
    if (labelText.isEmpty())
        return;
    // This row ends 5 short of its parent's width. In a row 300 wide the slider runs from 5 to 240
    // and the list from 245 to 295.
    setBounds("0, 0, left + parent.width-5, top + 60");
    label = addCaption(*this, "SxLabelImageListSliderWithColorPickerInImageListLabel", labelText, 0, 5);
    sxSetBounds(*slider, "5, 18, left + parent.width - 50 - 15, top + 34");
    // The colour pointer goes straight to the list and the row keeps no use for it, so update
    // below does not read it. The two null flags leave tile backing and selection marker as the
    // list has them.
    imageList = addRowList(
        *this, new SxColorPickerImageList(title, pickerText, colour, fullScreenPanel, useCallOut, panelBounds), name,
        {}, &items, title, nullptr, nullptr, "parent.width - 50 - 5, 10, left + 50, top + 50");
}

void SxLabelImageListSliderWithColorPickerInImageList::selectImageByName(const juce::String& name)
{
    selectIn(imageList, name);
}

void SxLabelImageListSliderWithColorPickerInImageList::addListenerToAll(juce::Slider::Listener* owner)
{
    addToSliders(owner, {slider});
}

void SxLabelImageListSliderWithColorPickerInImageList::update()
{
    if (imageList != nullptr)
        imageList->update();
    slider->readBoundValue();
}

// ---------------------------------------------------------------------------

SxColorChipImageListSlider::SxColorChipImageListSlider(const juce::String& name, juce::Component* popupParent,
                                                       const juce::String& labelText, SxRgbaPixel* colour,
                                                       const SxImageListItems& items, const juce::String& title,
                                                       bool dialogMode)
    : SxSlider(name, popupParent), colorPointer(colour)
{
    build(name, labelText, {}, &items, title, dialogMode);
}

SxColorChipImageListSlider::SxColorChipImageListSlider(const juce::String& name, juce::Component* popupParent,
                                                       const juce::String& labelText, SxRgbaPixel* colour,
                                                       const juce::String& group, const juce::String& title,
                                                       bool dialogMode)
    : SxSlider(name, popupParent), colorPointer(colour)
{
    build(name, labelText, group, nullptr, title, dialogMode);
}

void SxColorChipImageListSlider::build(const juce::String& name, const juce::String& labelText,
                                       const juce::String& group, const SxImageListItems* items,
                                       const juce::String& title, bool flag)
{
    // There is no early return for an empty label here. Chip and list are built in either case,
    // which is why update and colorChanged use colorPicker without a test.
    setBounds(rowBounds);
    addCaption(*this, "SxLabelSliderLabel", labelText, 0, 10);
    // In a row 300 wide the slider runs from 5 to 183, the chip from 195 to 239 and the list from
    // 245 to 295. A change to one of these widths has to be carried over to the others.
    sxSetBounds(*slider, "5, 20, left + parent.width - 10 - 50 - 60 - 2, top + 34");
    // Passing the row itself lets the chip report a picked colour to colorChanged. The same flag
    // goes to the chip and to the list.
    colorPicker = sxMakeColorChip(name, this, flag);
    addAndMakeVisible(colorPicker);
    sxSetBounds(*colorPicker, "parent.width - 50 - 55, 25, left + 44, top + 23");
    // Shown until update reads the real colour through colorPointer; with a null pointer the chip
    // is not recoloured there.
    colorPicker->setColor(sxRowChipPlaceholder);
    imageList = addRowList(*this, new GenericImageList(flag, false, wholeParent, false), {}, group, items, title,
                           nullptr, nullptr, "parent.width - 50 - 5, 10, left + 50, top + 50");
}

void SxColorChipImageListSlider::selectImageByName(const juce::String& name)
{
    selectIn(imageList, name);
}

void SxColorChipImageListSlider::addListenerToAll(juce::Slider::Listener* owner)
{
    addToSliders(owner, {slider});
}

void SxColorChipImageListSlider::update()
{
    // The image list is not refreshed here, just the slider and the chip.
    slider->readBoundValue();
    if (colorPointer != nullptr)
        colorPicker->setColor(*colorPointer);
    colorPicker->repaint();
}

void SxColorChipImageListSlider::colorChanged(juce::Component*, SxRgbaPixel colour)
{
    // The order matters: the variable is written first, so a callback that reads it finds the new
    // colour, and update then colours the chip from that same variable. If the callback changes
    // the variable again, the chip shows the changed value. The callback receives the chip, so the
    // owner can tell this change from others.
    if (colorPointer != nullptr)
        *colorPointer = colour;
    if (controlCallback != nullptr)
        controlCallback->controlChanged(colorPicker);
    update();
}

// ---------------------------------------------------------------------------

SxLabelDualImageListSlider::SxLabelDualImageListSlider(const juce::String& name, juce::Component* popupParent,
                                                       const juce::String& labelText,
                                                       const SxImageListItems& firstItems,
                                                       const juce::String& firstTitle,
                                                       const SxImageListItems& secondItems,
                                                       const juce::String& secondTitle, bool fullScreenPanel)
    : SxSlider(name, popupParent)
{
    build(labelText, {}, &firstItems, firstTitle, {}, &secondItems, secondTitle, fullScreenPanel);
}

SxLabelDualImageListSlider::SxLabelDualImageListSlider(const juce::String& name, juce::Component* popupParent,
                                                       const juce::String& labelText, const juce::String& firstGroup,
                                                       const juce::String& firstTitle,
                                                       const juce::String& secondGroup,
                                                       const juce::String& secondTitle, bool fullScreenPanel)
    : SxSlider(name, popupParent)
{
    build(labelText, firstGroup, nullptr, firstTitle, secondGroup, nullptr, secondTitle, fullScreenPanel);
}

void SxLabelDualImageListSlider::build(const juce::String& labelText, const juce::String& firstGroup,
                                       const SxImageListItems* firstItems, const juce::String& firstTitle,
                                       const juce::String& secondGroup, const SxImageListItems* secondItems,
                                       const juce::String& secondTitle, bool fullScreenPanel)
{
    // Like the chip row, this one is built whatever the label text is. In a row 300 wide the
    // slider runs from 5 to 173, the first list from 185 to 235 and the second from 245 to 295.
    setBounds(rowBounds);
    label = addCaption(*this, "SxLabelSliderLabel", labelText, 0, 10);
    sxSetBounds(*slider, "5, 20, left + parent.width - 10 - 60 - 60 - 2, top + 34");
    // Neither list gets the row's name, so they are told apart by the members imageList and
    // secondImageList.
    imageList = addRowList(*this, new GenericImageList(fullScreenPanel, false, wholeParent, false), {}, firstGroup,
                           firstItems, firstTitle, nullptr, nullptr,
                           "parent.width - 50 - 65, 10, left + 50, top + 50");
    secondImageList = addRowList(*this, new GenericImageList(fullScreenPanel, false, wholeParent, false), {},
                                 secondGroup, secondItems, secondTitle, nullptr, nullptr,
                                 "parent.width - 50 - 5, 10, left + 50, top + 50");
}

void SxLabelDualImageListSlider::selectImageByName(const juce::String& name)
{
    selectIn(imageList, name);
}

void SxLabelDualImageListSlider::selectSecondImageByName(const juce::String& name)
{
    selectIn(secondImageList, name);
}

void SxLabelDualImageListSlider::addListenerToAll(juce::Slider::Listener* owner)
{
    addToSliders(owner, {slider});
}

void SxLabelDualImageListSlider::update()
{
    // Both lists stay as they are; a change of image has to come through the two select methods.
    slider->readBoundValue();
}

// ---------------------------------------------------------------------------

SxLabelImageListTwoSliders::SxLabelImageListTwoSliders(const juce::String& name, juce::Component* popupParent,
                                                       const juce::String& labelText, const juce::String& secondText,
                                                       const SxImageListItems& items, const juce::String& title,
                                                       bool fullScreenPanel)
    : SxSlider(name, popupParent)
{
    build(name, popupParent, labelText, secondText, {}, &items, title, fullScreenPanel);
}

SxLabelImageListTwoSliders::SxLabelImageListTwoSliders(const juce::String& name, juce::Component* popupParent,
                                                       const juce::String& labelText, const juce::String& secondText,
                                                       const juce::String& group, const juce::String& title,
                                                       bool fullScreenPanel)
    : SxSlider(name, popupParent)
{
    build(name, popupParent, labelText, secondText, group, nullptr, title, fullScreenPanel);
}

void SxLabelImageListTwoSliders::build(const juce::String& name, juce::Component* popupParent,
                                       const juce::String& labelText, const juce::String& secondText,
                                       const juce::String& group, const SxImageListItems* items,
                                       const juce::String& title, bool fullScreenPanel)
{
    // An empty label also leaves out the second slider, hence the tests for it in the methods
    // below.
    if (labelText.isEmpty())
        return;
    setBounds("0, 0, left + parent.width - 5, top + 60");
    addCaption(*this, "SxLabelImageListTwoSlidersLabel", labelText, 0, 5);
    // Created at the first caption's place and moved at once; the expression that follows needs
    // the caption to be in the row already.
    auto* second = addCaption(*this, "SxLabelImageListTwoSlidersLabelSecondary", secondText, 0, 5);
    sxSetBounds(*second, "(parent.width / 2) - 30 - 5, 5, left + 190, top + 23");
    secondSlider = sxAddRowSlider(*this, popupParent);
    // The two sliders share the space left of the list: in a row 300 wide the first runs from 5 to
    // 124, the second from 124 to 248, and the list starts at 249.
    sxSetBounds(*slider, "5, 22, left + (parent.width / 2) - 26 - 5, top + 30");
    sxSetBounds(*secondSlider, "(parent.width / 2) - 26, 22, left + (parent.width/2) - 26, top + 30");
    imageList = addRowList(*this, new GenericImageList(fullScreenPanel, false, wholeParent, false), name, group,
                           items, title, nullptr, nullptr, "parent.width - 50 - 1, 7, left + 50, top + 50");
}

void SxLabelImageListTwoSliders::selectImageByName(const juce::String& name)
{
    selectIn(imageList, name);
}

void SxLabelImageListTwoSliders::addListenerToAll(juce::Slider::Listener* owner)
{
    // addToSliders would call through a null entry, so the second slider is listed just when it
    // exists.
    if (secondSlider != nullptr)
        addToSliders(owner, {slider, secondSlider});
    else
        addToSliders(owner, {slider});
}

void SxLabelImageListTwoSliders::setSecondValuePointer(float* variable)
{
    // A pointer set on a row without a second slider is dropped and not kept for later.
    if (secondSlider != nullptr)
        secondSlider->bindFloatValue(variable);
}

void SxLabelImageListTwoSliders::setSliderEnabled(bool enabled)
{
    // Both sliders switch together; the image list is not affected and can still be used.
    slider->setSliderEnabled(enabled);
    if (secondSlider != nullptr)
        secondSlider->setSliderEnabled(enabled);
}

void SxLabelImageListTwoSliders::update()
{
    // Brings both sliders in line with their bound values. The list is not refreshed, so its
    // selection changes through selectImageByName or the list itself.
    slider->readBoundValue();
    if (secondSlider != nullptr)
        secondSlider->readBoundValue();
}
