#pragma once

#include "widgets/EditableNumber.h"
#include "widgets/SxBrushSizeSlider.h"
#include "widgets/SxSlider.h"

// A 34-pixel slider row: a caption at the left, the slider in the middle and
// a number box at the right edge in place of a value bubble. Dragging updates
// the number at once; a number typed into the box moves the slider. The
// owner's listener (setListener) hears of a change only when a drag ends or
// a typed number is committed. Ranges that end at 1 or below show percent.
class SxLabelSliderPro : public SxSlider, public EditableNumberCallback
{
  public:
    // popupParent and flag have no visible effect: the row shows no bubble.
    SxLabelSliderPro(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                     bool flag);
    ~SxLabelSliderPro() override;

    // Stores the owner's listener; it is not registered with the slider.
    void addListener(juce::Slider::Listener* listener) override { setListener(listener); }
    void setListener(juce::Slider::Listener* listener) { outsideListener = listener; }

    virtual void setValue(double value, juce::NotificationType notification);
    // The slider ends continuous whatever the interval; percent display is
    // on when maximum <= 1.
    virtual void setRange(double minimum, double maximum, double interval);
    // The number box takes minimum to maximum, times 100 and rounded in
    // percent display (0 to 0.5 takes 0 to 50), else truncated.
    virtual void setRangeAndScale(double minimum, double maximum, bool percent);
    // The slider's value in the number box ("%d", times 100 in percent).
    virtual void refreshNumber();

    void update() override;
    void mouseMove(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void sliderValueChanged(juce::Slider*) override { refreshNumber(); }
    void sliderDragEnded(juce::Slider*) override;
    // Return or leaving the box commits the number and tells the owner.
    void numberEntered(juce::String text, int value) override;
    void numberEditingEnded(juce::String text, int value) override;

    bool isHovered() const { return hovered; }

    SxLabel* captionLabel = nullptr;
    EditableNumber* numberBox = nullptr;
    bool showsPercent = true;
    int rangeMinimum = 0;
    int rangeMaximum = 1;
    juce::Slider::Listener* outsideListener = nullptr;

    static const juce::Colour captionColour, hoverCaptionColour;

  private:
    void commitNumber(int value);
    bool hovered = false;
};

// The brush preview disc of the brush-size rows.
using SxBrushSizeComponent = SxBrushPreviewBox;

// The Pro row of a brush size (the add-on panels give it 5 to 250): while its
// value changes, the brush preview call-out shows beside it.
class SxProBrushSizeSlider : public SxLabelSliderPro, public SxBrushPreviewPopup
{
  public:
    SxProBrushSizeSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                         bool flag);
    ~SxProBrushSizeSlider() override;

    void sliderValueChanged(juce::Slider* changed) override;
};
