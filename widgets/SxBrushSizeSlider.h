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

// The slider of a brush's diameter in image pixels. Unlike the other
// sliders it reports every step of a drag, and while its value changes a
// 150 x 150 call-out beside it previews the brush as a white disc on black;
// the preview closes 1000 ms after the last change.
class SxBrushSizeSlider : public SxSlider, public juce::MultiTimer
{
  public:
    static constexpr int closeTimerId = 1000;
    static constexpr int closeDelayMs = 1000;

    explicit SxBrushSizeSlider(const juce::String& name);
    ~SxBrushSizeSlider() override;

    // Opens or updates the preview and restarts the closing timer.
    void sliderValueChanged(juce::Slider* changed) override;
    // Timer 1000 closes the preview once 1000 ms (by the toolkit clock) have
    // passed since the last change; any other id is only stopped.
    void timerCallback(int id) override;

    bool isPreviewShown() const { return callOutBox != nullptr; }

    SxHorizontalCallOutBox* callOutBox = nullptr;
    SxColorComponent* previewBackground = nullptr;
    SxBrushPreviewBox* previewBox = nullptr;

  private:
    void openPreview();
    void closePreview();

    std::int64_t lastChange = 0;
};
