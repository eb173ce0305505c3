#pragma once

#include <cstdint>

#include "widgets/SxSlider.h"

class SxColorComponent;
class SxHorizontalCallOutBox;

// The brush preview: a white disc as wide as the brush appears on the
// canvas at the document view's zoom (shrunk a little to sit inside its
// outline), centred in the box. It takes no clicks.
class SxBrushPreviewBox : public SxComponent
{
  public:
    explicit SxBrushPreviewBox(int brushSize);

    // Stores the size in image pixels; the caller repaints.
    virtual void setBrushSize(int size) { brushSize = size; }
    int getBrushSize() const { return brushSize; }
    // The disc's diameter in view pixels at the given zoom.
    static float discDiameter(int brushSize, float zoom) { return (float)brushSize * zoom * 0.9f - 2.0f; }

    void paint(juce::Graphics& g) override;

  private:
    int brushSize = 0;
};

// The brush preview call-out of the brush-size sliders: a 150 x 150 black
// box beside the slider row with the disc of the current size, opened or
// updated on each change and closed 1000 ms (by the toolkit clock) after the
// last one. The slider row calls showBrushPreview on every value change.
class SxBrushPreviewPopup : public juce::MultiTimer
{
  public:
    static constexpr int closeTimerId = 1000;
    static constexpr int closeDelayMs = 1000;

    ~SxBrushPreviewPopup() override;

    // Timer 1000 closes the preview once 1000 ms have passed since the last
    // change; any other id is only stopped.
    void timerCallback(int id) override;

    bool isPreviewShown() const { return callOutBox != nullptr; }

    SxHorizontalCallOutBox* callOutBox = nullptr;
    SxColorComponent* previewBackground = nullptr;
    SxBrushPreviewBox* previewBox = nullptr;

  protected:
    // Opens the preview beside row (on the main component) or updates it,
    // and restarts the closing timer. Nothing without a main component.
    void showBrushPreview(juce::Component& row, int brushSize);
    void closeBrushPreview();

  private:
    std::int64_t lastChange = 0;
};

// The slider of a brush's diameter in image pixels. Unlike the other
// sliders it reports every step of a drag, and while its value changes the
// brush preview call-out shows beside it.
class SxBrushSizeSlider : public SxSlider, public SxBrushPreviewPopup
{
  public:
    explicit SxBrushSizeSlider(const juce::String& name);
    ~SxBrushSizeSlider() override;

    // Opens or updates the preview and restarts the closing timer.
    void sliderValueChanged(juce::Slider* changed) override;
};
