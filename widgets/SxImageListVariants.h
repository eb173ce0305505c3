#pragma once

#include "image/SxRgbaPixel.h"
#include "widgets/GenericImageList.h"

class SxLabelColorPicker;

// A one-row strip of pre-rendered tiles that pops up along the bottom of the
// main component, instantly and without animation. Its items come only from
// the explicit source (itemData, itemSizes, itemNames, itemCount). rows 0
// (the default) counts as one row.
class SxHorizontalMobileImageList : public GenericImageList
{
public:
    explicit SxHorizontalMobileImageList(const juce::String& name);

    void buttonClicked(juce::Button* button) override;
    void closeList() override;
    void buildComponents(bool skipTiles) override;

private:
    // One tile's picture: the item on its shadow with its number, rendered
    // once at twice the size.
    juce::Image renderTile(int index);
};

// A list whose panel also holds a labelled colour picker bound to the owner's
// pixel. The owner hears imageListItemChosen (with the unchanged index) when
// the panel closes and then reads the pixel, which the picker wrote.
class SxColorPickerImageList : public GenericImageList
{
public:
    SxColorPickerImageList(const juce::String& name, const juce::String& pickerLabel, SxRgbaPixel* boundColor,
                           bool fullScreenPanel, bool useCallOut, const juce::String& panelBounds);

    void listDismissed() override;
    void buildComponents(bool skipTiles) override;
    void clearComponents() override;
    void buttonClicked(juce::Button* button) override;
    void controlChanged(juce::Component* component) override;

    SxRgbaPixel* boundColor;
    juce::String pickerLabel;
    // On the panel, which owns it; null until the panel is built.
    SxLabelColorPicker* colorPicker = nullptr;
};
