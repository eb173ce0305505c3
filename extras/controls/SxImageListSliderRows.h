#pragma once

#include "extras/controls/MultiSelectionImageList.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxLabelImageList.h"
#include "widgets/SxSlider.h"

class SxColorPickerImageList;

// Bound-slider rows with a pop-open image list at their right end: the
// list's 50 x 50 opener shows the chosen picture and opens a panel of
// thumbnails in three columns. The owner assigns the list's callback on the
// public list members; the slider reports as every SxSlider's.
//
// Items come from compiled pictures (SxImageListItems, read during
// construction; the list keeps the tables) or from a resource-pack group.
//
// The rows whose caption must not be empty (the image-list slider, the
// multi-selection and the colour-picker-list rows, the two-slider row) build
// nothing after their slider without one: the list stays null, and the
// operations that would reach it do nothing.

// Caption, slider and one list (60 high; compact: 50 high, caption beside
// the slider). update reloads the slider and, when selectedNamePointer is
// set, selects the item of that name.
class SxLabelImageListSlider : public SxSlider
{
  public:
    SxLabelImageListSlider(const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                           const SxImageListItems& items, const juce::String& title, bool fullScreenPanel,
                           bool useCallOut, const juce::String& panelBounds, bool tileBacking,
                           bool selectionMarker);
    SxLabelImageListSlider(const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                           const juce::String& group, const juce::String& title, bool fullScreenPanel,
                           bool useCallOut, const juce::String& panelBounds, bool tileBacking, bool selectionMarker,
                           bool compact);

    virtual void selectImageByName(const juce::String& name);
    // A null listener adds nothing.
    void addListenerToAll(juce::Slider::Listener* owner);
    void update() override;

    GenericImageList* imageList = nullptr;
    juce::String* selectedNamePointer = nullptr;
    juce::Label* label = nullptr;

  private:
    void build(const juce::String& name, const juce::String& labelText, const juce::String& group,
               const SxImageListItems* items, const juce::String& title, bool fullScreenPanel, bool useCallOut,
               const juce::String& panelBounds, bool tileBacking, bool selectionMarker, bool compact);
};

// Caption, slider and a list in which several items can be chosen.
class SxLabelMultiSelectionImageListSlider : public SxSlider
{
  public:
    SxLabelMultiSelectionImageListSlider(const juce::String& name, juce::Component* popupParent,
                                         const juce::String& labelText, const SxImageListItems& items,
                                         const juce::String& title, bool fullScreenPanel, bool useCallOut,
                                         const juce::String& panelBounds, bool tileBacking, bool selectionMarker);

    virtual void selectImageByName(const juce::String& name);
    void addListenerToAll(juce::Slider::Listener* owner);
    void update() override;

    MultiSelectionImageList* imageList = nullptr;
    juce::Label* label = nullptr;
};

// Caption, slider and a list whose panel also holds a colour picker bound to
// colour (60 high, 5 narrower than its parent).
class SxLabelImageListSliderWithColorPickerInImageList : public SxSlider
{
  public:
    SxLabelImageListSliderWithColorPickerInImageList(const juce::String& name, juce::Component* popupParent,
                                                     const juce::String& labelText, const juce::String& pickerText,
                                                     SxRgbaPixel* colour, const SxImageListItems& items,
                                                     const juce::String& title, bool fullScreenPanel,
                                                     bool useCallOut, const juce::String& panelBounds);

    virtual void selectImageByName(const juce::String& name);
    void addListenerToAll(juce::Slider::Listener* owner);
    void update() override;

    SxColorPickerImageList* imageList = nullptr;
    juce::Label* label = nullptr;
};

// Caption, slider, a colour chip and a list. A picked colour is written into
// the bound colour, controlCallback hears the chip, and the row reloads;
// update reloads the slider and the chip (not the list).
class SxColorChipImageListSlider : public SxSlider, public SxColorPickerCallback
{
  public:
    SxColorChipImageListSlider(const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                               SxRgbaPixel* colour, const SxImageListItems& items, const juce::String& title,
                               bool dialogMode);
    SxColorChipImageListSlider(const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                               SxRgbaPixel* colour, const juce::String& group, const juce::String& title,
                               bool dialogMode);

    virtual void selectImageByName(const juce::String& name);
    void addListenerToAll(juce::Slider::Listener* owner);
    void setColorPointer(SxRgbaPixel* colour) { colorPointer = colour; }
    void update() override;
    void colorChanged(juce::Component* source, SxRgbaPixel colour) override;

    GenericImageList* imageList = nullptr;
    SxColorPicker* colorPicker = nullptr;
    SxControlChangedCallback* controlCallback = nullptr;
    SxRgbaPixel* colorPointer = nullptr;

  private:
    void build(const juce::String& name, const juce::String& labelText, const juce::String& group,
               const SxImageListItems* items, const juce::String& title, bool dialogMode);
};

// Caption, slider and two lists; update reloads the slider only.
class SxLabelDualImageListSlider : public SxSlider, public SxColorPickerCallback
{
  public:
    SxLabelDualImageListSlider(const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                               const SxImageListItems& firstItems, const juce::String& firstTitle,
                               const SxImageListItems& secondItems, const juce::String& secondTitle,
                               bool fullScreenPanel);
    SxLabelDualImageListSlider(const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                               const juce::String& firstGroup, const juce::String& firstTitle,
                               const juce::String& secondGroup, const juce::String& secondTitle,
                               bool fullScreenPanel);

    virtual void selectImageByName(const juce::String& name);
    virtual void selectSecondImageByName(const juce::String& name);
    void addListenerToAll(juce::Slider::Listener* owner);
    void update() override;
    void colorChanged(juce::Component*, SxRgbaPixel) override {}

    GenericImageList* imageList = nullptr;
    GenericImageList* secondImageList = nullptr;
    juce::Label* label = nullptr;

  private:
    void build(const juce::String& labelText, const juce::String& firstGroup, const SxImageListItems* firstItems,
               const juce::String& firstTitle, const juce::String& secondGroup, const SxImageListItems* secondItems,
               const juce::String& secondTitle, bool fullScreenPanel);
};

// Two captions, two sliders and one list (60 high, 5 narrower than its
// parent); update reloads both sliders (not the list).
class SxLabelImageListTwoSliders : public SxSlider
{
  public:
    SxLabelImageListTwoSliders(const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                               const juce::String& secondText, const SxImageListItems& items,
                               const juce::String& title, bool fullScreenPanel);
    SxLabelImageListTwoSliders(const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                               const juce::String& secondText, const juce::String& group, const juce::String& title,
                               bool fullScreenPanel);

    virtual void selectImageByName(const juce::String& name);
    // Both sliders; a null listener adds nothing.
    void addListenerToAll(juce::Slider::Listener* owner);
    void setSecondValuePointer(float* variable);
    void setSliderEnabled(bool enabled) override;
    void update() override;

    GenericImageList* imageList = nullptr;
    SxSliderBase* secondSlider = nullptr;

  private:
    void build(const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
               const juce::String& secondText, const juce::String& group, const SxImageListItems* items,
               const juce::String& title, bool fullScreenPanel);
};
