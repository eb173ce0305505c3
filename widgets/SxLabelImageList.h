#pragma once

#include <cstdint>

#include "image/SxRgbaPixel.h"
#include "widgets/SxComponent.h"

class GenericImageList;
class SxColorPickerImageList;
class SxLabel;

// The pictures of a list compiled into the program: count encoded images
// (not copied; they stay with the caller), their names and byte sizes.
struct SxImageListItems
{
    int count = 0;
    const void* const* itemData = nullptr;
    const char* const* names = nullptr;
    const std::int32_t* itemSizes = nullptr;
};

// A 60-pixel control row: a caption and, 5 pixels from the right edge, the
// 50 x 50 opener of an image list whose panel shows the pictures of one
// resource-pack group (or of compiled-in pictures). The name goes to the
// list; the row only builds and places it: owners set the list's callback
// and the opener's tooltip through imageList.
class SxLabelImageList : public SxComponent
{
public:
    SxLabelImageList(const juce::String& name, const juce::String& labelText, const juce::String& group,
                     const juce::String& title, bool fullScreenPanel, bool useCallOut, const juce::String& panelBounds,
                     bool showNumbers, bool showSelectionFrame);
    SxLabelImageList(const juce::String& name, const juce::String& labelText, const SxImageListItems& items,
                     const juce::String& title, bool fullScreenPanel, bool useCallOut, const juce::String& panelBounds,
                     bool showNumbers, bool showSelectionFrame);
    ~SxLabelImageList() override;

    virtual void setSelectedIndex(int index);
    virtual void selectItemByName(const juce::String& name);
    void update() override {}

    // A row's list as every row configures it: its items (from items, or
    // from the resource-pack group when items is null), three columns of
    // 65-pixel tiles, a popup whose 50 x 50 opener shows the choice, built.
    static void configure(GenericImageList& list, const juce::String& group, const SxImageListItems* items,
                          const juce::String& title, bool showNumbers, bool showSelectionFrame);

    GenericImageList* imageList = nullptr;
    juce::Label* label = nullptr;
};

// A row whose list's panel also holds a colour picker bound to colour.
class SxLabelImageListWithColorPickerInImageList : public SxComponent
{
public:
    SxLabelImageListWithColorPickerInImageList(const juce::String& name, const juce::String& labelText,
                                               const juce::String& pickerLabel, SxRgbaPixel* colour,
                                               const juce::String& group, const juce::String& listNameAndTitle,
                                               bool fullScreenPanel, bool useCallOut, const juce::String& panelBounds);
    SxLabelImageListWithColorPickerInImageList(const juce::String& name, const juce::String& labelText,
                                               const juce::String& pickerLabel, SxRgbaPixel* colour,
                                               const SxImageListItems& items, const juce::String& listNameAndTitle,
                                               bool fullScreenPanel, bool useCallOut, const juce::String& panelBounds);

    // Shows or hides the alpha slider of the panel's picker (once the panel is built).
    virtual void setShowAlpha(bool show);
    virtual void setSelectedIndex(int index);
    virtual void selectItemByName(const juce::String& name);
    void update() override {}

    SxColorPickerImageList* imageList = nullptr;
    juce::Label* label = nullptr;
};

// Two lists in one row: caption and list on the left, caption and list on the right.
class SxLabelDualImageList : public SxComponent
{
public:
    SxLabelDualImageList(const juce::String& name1, const juce::String& caption1, const juce::String& group1,
                         const juce::String& title1, const juce::String& caption2, const juce::String& group2,
                         const juce::String& title2, bool fullScreenPanel, bool useCallOut,
                         const juce::String& panelBounds);
    SxLabelDualImageList(const juce::String& name1, const juce::String& caption1, const SxImageListItems& items1,
                         const juce::String& title1, const juce::String& caption2, const SxImageListItems& items2,
                         const juce::String& title2, bool fullScreenPanel, bool useCallOut,
                         const juce::String& panelBounds);

    virtual void selectItemByName(const juce::String& name);
    virtual void selectItemByName2(const juce::String& name);
    void update() override {}

    GenericImageList* imageList = nullptr;
    GenericImageList* imageList2 = nullptr;
    SxLabel* label = nullptr;
    SxLabel* label2 = nullptr;

protected:
    SxLabelDualImageList(const juce::String& name1, const juce::String& caption1, const juce::String& group1,
                         const SxImageListItems* items1, const juce::String& title1, const juce::String& caption2,
                         GenericImageList* second, const juce::String& secondBounds);
};

// The dual row whose second list is a colour-picker list bound to colour.
class SxMobileLabelDualImageListColorPicker : public SxLabelDualImageList
{
public:
    SxMobileLabelDualImageListColorPicker(const juce::String& name1, const juce::String& caption1,
                                          const juce::String& group1, const juce::String& title1,
                                          const juce::String& caption2, const juce::String& group2,
                                          const juce::String& title2, const juce::String& pickerLabel,
                                          SxRgbaPixel* colour, bool fullScreenPanel, bool useCallOut,
                                          const juce::String& panelBounds);
    SxMobileLabelDualImageListColorPicker(const juce::String& name1, const juce::String& caption1,
                                          const SxImageListItems& items1, const juce::String& title1,
                                          const juce::String& caption2, const SxImageListItems& items2,
                                          const juce::String& title2, const juce::String& pickerLabel,
                                          SxRgbaPixel* colour, bool fullScreenPanel, bool useCallOut,
                                          const juce::String& panelBounds);

    // Reloads the picker on the second list's panel, once that is built.
    void update() override;

    SxColorPickerImageList* colorPickerList = nullptr;
};
