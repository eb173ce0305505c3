/*
 * Builds control rows that pair captions with the openers of image lists. A single row gets its
 * caption from buildLabelRow and its list from placeRowList. The dual row lays out its own
 * captions and receives its second list ready made, so a derived row can hand it a colour-picker
 * list instead of a plain one. Each list passes through SxLabelImageList::configure, which chooses
 * where its pictures come from, applies the common look and ends by building it. Children are
 * created in the constructors, and later selection calls are handed straight on to the lists.
 */
#include "widgets/SxLabelImageList.h"

#include "widgets/GenericImageList.h"
#include "widgets/SxImageListVariants.h"
#include "widgets/SxLabel.h"
#include "widgets/SxLabelColorPickers.h"
#include "widgets/SxColorPicker.h"

namespace
{
// In these bounds strings the last two values are the right and bottom edges, so "left + n" means
// n wide and "top + n" means n high. Here the row is as wide as its parent and 60 high.
constexpr const char* rowBounds = "0, 0, left + parent.width, top + 60";

// The row's caption: height-12 plain text in (250, 250, 250), no clicks.
void styleCaption(juce::Label& label, juce::Justification justification)
{
    label.setFont(juce::Font(12.0f, juce::Font::plain));
    label.setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label.setJustificationType(justification);
    // Both flags are off, so a click on the caption reaches the component behind it.
    label.setInterceptsMouseClicks(false, false);
}

// The row's list: named, added, configured and placed at the row's right end.
template <typename List>
List* placeRowList(SxComponent& row, List* list, const juce::String& name, const juce::String& group,
                   const SxImageListItems* items, const juce::String& title, bool showNumbers,
                   bool showSelectionFrame)
{
    list->setName(name);
    row.addAndMakeVisible(list);
    // This sets the size to 50 x 50 and builds the list, so the final bounds have to follow it.
    SxLabelImageList::configure(*list, group, items, title, showNumbers, showSelectionFrame);
    // In a row 300 wide the opener runs from x 245 to 295, and from y 10 down to 60, the row's
    // lower edge.
    list->setBounds("parent.width - 50 - 5, 10, left + 50, top + 50");
    // The list comes back with its own type, so a caller can store an SxColorPickerImageList
    // without a cast.
    return list;
}
} // namespace

// A non-null items wins and group is then ignored; with null items the list is pointed at group
// instead. The rest is the same for both sources.
void SxLabelImageList::configure(GenericImageList& list, const juce::String& group, const SxImageListItems* items,
               const juce::String& title, bool showNumbers, bool showSelectionFrame)
{
    if (items != nullptr)
    {
        list.itemCount = items->count;
        // Only the pointers are taken, so both arrays must outlive the list. The SxImageListItems
        // struct itself is read during this call alone and may be a temporary.
        list.itemData = items->itemData;
        list.itemSizes = items->itemSizes;
        list.itemNames.clear();
        // itemNames ends up with exactly count entries, matching the picture indices. A null names
        // array gives every picture an empty name.
        for (int i = 0; i < items->count; ++i)
            list.itemNames.emplace_back(juce::CharPointer_UTF8(items->names != nullptr ? items->names[i] : ""));
    }
    else
        list.setImageSource(group, {});
    list.columns = 3;
    list.tileSize = 65;
    list.isPopup = true;
    list.showNumbers = showNumbers;
    list.showSelectionFrame = showSelectionFrame;
    list.title = title;
    list.setSize(50, 50);
    // Building comes last, after the source, layout, title and size have been set. A value changed
    // in this function after this point would miss the build.
    list.build();
}

//==============================================================================
static void buildLabelRow(SxComponent& row, juce::Label*& label, const juce::String& labelText)
{
    row.setBounds(rowBounds);
    // label is a reference to the caller's own member, so this assignment fills that member. Two
    // row classes share the helper this way.
    label = new juce::Label("SxLabelSliderLabel", labelText);
    styleCaption(*label, juce::Justification::centredRight);
    row.addAndMakeVisible(label);
    // In a row 300 wide and 60 high the caption covers x 80 to 230 and y 25 to 48.
    // Right-justified, its text ends 15 pixels before the opener at x 245.
    sxSetBounds(*label, "parent.width - 50 - 20 - 150, (parent.height / 2) - 5, left + 150, top + 23");
}

// The row itself stays nameless, as name is given to the list. Passing null items makes configure
// use group.
SxLabelImageList::SxLabelImageList(const juce::String& name, const juce::String& labelText, const juce::String& group,
                                   const juce::String& title, bool fullScreenPanel, bool useCallOut,
                                   const juce::String& panelBounds, bool showNumbers, bool showSelectionFrame)
    : SxComponent(juce::String())
{
    buildLabelRow(*this, label, labelText);
    imageList = placeRowList(*this, new GenericImageList(fullScreenPanel, useCallOut, panelBounds, false), name, group,
                             nullptr, title, showNumbers, showSelectionFrame);
}

// Passes the address of items, so configure takes the compiled-in pictures and the empty group is
// not used.
SxLabelImageList::SxLabelImageList(const juce::String& name, const juce::String& labelText,
                                   const SxImageListItems& items, const juce::String& title, bool fullScreenPanel,
                                   bool useCallOut, const juce::String& panelBounds, bool showNumbers,
                                   bool showSelectionFrame)
    : SxComponent(juce::String())
{
    buildLabelRow(*this, label, labelText);
    imageList = placeRowList(*this, new GenericImageList(fullScreenPanel, useCallOut, panelBounds, false), name, {},
                             &items, title, showNumbers, showSelectionFrame);
}

SxLabelImageList::~SxLabelImageList()
{
    sxDeleteChildrenLastFirst(*this);
    // Both members point at children of this row, so they are cleared once the children are gone.
    imageList = nullptr;
    label = nullptr;
}

void SxLabelImageList::setSelectedIndex(int index)
{
    imageList->setSelectedIndex(index);
}

void SxLabelImageList::selectItemByName(const juce::String& name)
{
    imageList->selectItemByName(name);
}

//==============================================================================
SxLabelImageListWithColorPickerInImageList::SxLabelImageListWithColorPickerInImageList(
    const juce::String&, const juce::String& labelText, const juce::String& pickerLabel, SxRgbaPixel* colour,
    const juce::String& group, const juce::String& listNameAndTitle, bool fullScreenPanel, bool useCallOut,
    const juce::String& panelBounds)
    : SxComponent(juce::String())
{
    // The constructor's first parameter is unnamed and unused. listNameAndTitle serves as the
    // list's name and as its panel title, and numbers and the selection frame are always on.
    buildLabelRow(*this, label, labelText);
    imageList = placeRowList(*this,
                             new SxColorPickerImageList(listNameAndTitle, pickerLabel, colour, fullScreenPanel,
                                                        useCallOut, panelBounds),
                             listNameAndTitle, group, nullptr, listNameAndTitle, true, true);
}

SxLabelImageListWithColorPickerInImageList::SxLabelImageListWithColorPickerInImageList(
    const juce::String&, const juce::String& labelText, const juce::String& pickerLabel, SxRgbaPixel* colour,
    const SxImageListItems& items, const juce::String& listNameAndTitle, bool fullScreenPanel, bool useCallOut,
    const juce::String& panelBounds)
    : SxComponent(juce::String())
{
    // Same row as above, with the pictures taken from items instead of a group.
    buildLabelRow(*this, label, labelText);
    imageList = placeRowList(*this,
                             new SxColorPickerImageList(listNameAndTitle, pickerLabel, colour, fullScreenPanel,
                                                        useCallOut, panelBounds),
                             listNameAndTitle, {}, &items, listNameAndTitle, true, true);
}

// While the picker or its chip does not exist yet, the request is dropped and not remembered, so
// the caller has to repeat it after the panel is built.
void SxLabelImageListWithColorPickerInImageList::setShowAlpha(bool show)
{
    if (imageList->colorPicker != nullptr && imageList->colorPicker->chip != nullptr)
        imageList->colorPicker->chip->setShowAlpha(show);
}

void SxLabelImageListWithColorPickerInImageList::setSelectedIndex(int index)
{
    imageList->setSelectedIndex(index);
}

void SxLabelImageListWithColorPickerInImageList::selectItemByName(const juce::String& name)
{
    imageList->selectItemByName(name);
}

//==============================================================================
SxLabelDualImageList::SxLabelDualImageList(const juce::String& name1, const juce::String& caption1,
                                           const juce::String& group1, const SxImageListItems* items1,
                                           const juce::String& title1, const juce::String& caption2,
                                           GenericImageList* second, const juce::String& secondBounds)
    : SxComponent(juce::String())
{
    // Expects second to be non-null, configured and not yet placed; this constructor only adds it
    // and sets its bounds.
    setBounds(rowBounds);
    label = new SxLabel("SxLabelSliderLabel", caption1);
    styleCaption(*label, juce::Justification::centredLeft);
    addAndMakeVisible(label);
    sxSetBounds(*label, "2, (parent.height / 2) - 5, left + 190, top + 23");

    // The first list copies its panel settings from the second, so both open their panels alike
    // and the constructor needs no separate parameters for them.
    imageList = new GenericImageList(second->fullScreenPanel, second->useCallOut, second->panelBounds, false);
    imageList->setName(name1);
    addAndMakeVisible(imageList);
    SxLabelImageList::configure(*imageList, group1, items1, title1, true, true);
    // The opener follows the caption's text, not its 190-pixel box: text 80 wide puts it at x 100
    // to 150. It then overlaps the box, but it was added later and so lies on top. The width is
    // read once, so a later change of caption does not move the opener.
    imageList->setBounds(juce::String(label->getTextWidth()) + " + 20, 10, left + 50, top + 50");

    label2 = new SxLabel("SxLabelSliderLabel", caption2);
    styleCaption(*label2, juce::Justification::centredRight);
    addAndMakeVisible(label2);
    // In a row 400 wide this caption covers x 270 to 338, leaving a small gap before the second
    // opener.
    sxSetBounds(*label2, "parent.width - 50 - 80, (parent.height / 2) - 5, left + 68, top + 23");

    imageList2 = second;
    addAndMakeVisible(imageList2);
    imageList2->setBounds(secondBounds);
}

namespace
{
// Runs while the arguments of the delegated constructor are evaluated, so the list is complete
// before the row has any children.
GenericImageList* secondList(const juce::String& name, const juce::String& group, const SxImageListItems* items,
                             const juce::String& title, bool fullScreenPanel, bool useCallOut,
                             const juce::String& panelBounds)
{
    auto* list = new GenericImageList(fullScreenPanel, useCallOut, panelBounds, false);
    list->setName(name);
    SxLabelImageList::configure(*list, group, items, title, true, true);
    return list;
}
} // namespace

// Delegates with null items for both lists, so each reads its own group. In a row 400 wide the
// second opener covers x 349 to 399.
SxLabelDualImageList::SxLabelDualImageList(const juce::String& name1, const juce::String& caption1,
                                           const juce::String& group1, const juce::String& title1,
                                           const juce::String& caption2, const juce::String& group2,
                                           const juce::String& title2, bool fullScreenPanel, bool useCallOut,
                                           const juce::String& panelBounds)
    : SxLabelDualImageList(name1, caption1, group1, nullptr, title1, caption2,
                           secondList(title1, group2, nullptr, title2, fullScreenPanel, useCallOut, panelBounds),
                           "parent.width - 50 - 1, 10, left + 50, top + 50")
{
}

// The variant for compiled-in pictures: both groups are empty and unused because items are given.
SxLabelDualImageList::SxLabelDualImageList(const juce::String& name1, const juce::String& caption1,
                                           const SxImageListItems& items1, const juce::String& title1,
                                           const juce::String& caption2, const SxImageListItems& items2,
                                           const juce::String& title2, bool fullScreenPanel, bool useCallOut,
                                           const juce::String& panelBounds)
    : SxLabelDualImageList(name1, caption1, {}, &items1, title1, caption2,
                           secondList(title1, {}, &items2, title2, fullScreenPanel, useCallOut, panelBounds),
                           "parent.width - 50 - 1, 10, left + 50, top + 50")
{
}

void SxLabelDualImageList::selectItemByName(const juce::String& name)
{
    imageList->selectItemByName(name);
}

void SxLabelDualImageList::selectItemByName2(const juce::String& name)
{
    imageList2->selectItemByName(name);
}

//==============================================================================
namespace
{
// The counterpart of secondList for a list with a colour picker. title is also the list's name.
SxColorPickerImageList* pickerList(const juce::String& group, const SxImageListItems* items, const juce::String& title,
                                   const juce::String& pickerLabel, SxRgbaPixel* colour, bool fullScreenPanel,
                                   bool useCallOut, const juce::String& panelBounds)
{
    auto* list = new SxColorPickerImageList(title, pickerLabel, colour, fullScreenPanel, useCallOut, panelBounds);
    list->setName(title);
    SxLabelImageList::configure(*list, group, items, title, true, true);
    return list;
}
} // namespace

SxMobileLabelDualImageListColorPicker::SxMobileLabelDualImageListColorPicker(
    const juce::String& name1, const juce::String& caption1, const juce::String& group1, const juce::String& title1,
    const juce::String& caption2, const juce::String& group2, const juce::String& title2,
    const juce::String& pickerLabel, SxRgbaPixel* colour, bool fullScreenPanel, bool useCallOut,
    const juce::String& panelBounds)
    : SxLabelDualImageList(name1, caption1, group1, nullptr, title1, caption2,
                           pickerList(group2, nullptr, title2, pickerLabel, colour, fullScreenPanel, useCallOut,
                                      panelBounds),
                           "parent.width - 50 - 5, 10, left + 50, top + 50")
{
    // The cast is valid because pickerList created the object passed as second. This is a typed
    // alias of imageList2, not another list.
    colorPickerList = static_cast<SxColorPickerImageList*>(imageList2);
}

SxMobileLabelDualImageListColorPicker::SxMobileLabelDualImageListColorPicker(
    const juce::String& name1, const juce::String& caption1, const SxImageListItems& items1,
    const juce::String& title1, const juce::String& caption2, const SxImageListItems& items2,
    const juce::String& title2, const juce::String& pickerLabel, SxRgbaPixel* colour, bool fullScreenPanel,
    bool useCallOut, const juce::String& panelBounds)
    : SxLabelDualImageList(name1, caption1, {}, &items1, title1, caption2,
                           pickerList({}, &items2, title2, pickerLabel, colour, fullScreenPanel, useCallOut,
                                      panelBounds),
                           "parent.width - 50 - 5, 10, left + 50, top + 50")
{
    // Alias of imageList2, as in the constructor above.
    colorPickerList = static_cast<SxColorPickerImageList*>(imageList2);
}

// Touches only the picker; the selections of both lists stay as they are. Before the picker exists
// the call does nothing.
void SxMobileLabelDualImageListColorPicker::update()
{
    if (colorPickerList != nullptr && colorPickerList->colorPicker != nullptr)
        colorPickerList->colorPicker->update();
}
