/*
 * Shows a white disc in a call-out beside the slider while the brush size changes. A value change
 * goes to showBrushPreview, which opens the call-out or updates the open one, notes the time and
 * restarts the closing timer; timerCallback closes it once the changes have stopped. A non-null
 * callOutBox means that the background and the disc box exist too, and closing clears all three
 * pointers together.
 */
#include "widgets/SxBrushSizeSlider.h"

#include "widgets/ColorComponent.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxToolkitClock.h"
#include "widgets/SxToolkitHost.h"

SxBrushPreviewBox::SxBrushPreviewBox(int size) : SxComponent(juce::String()), brushSize(size)
{
    setBounds(0, 0, 0, 0);
    setInterceptsMouseClicks(false, false);
}

void SxBrushPreviewBox::paint(juce::Graphics& g)
{
    float zoom = 1.0f;
    if (auto* host = SxToolkitHost::getInstance())
        zoom = host->getZoom();
    // Size 20 at zoom 1 gives 20 * 0.9 - 2 = 16 pixels. Size 2 gives -0.2, and nothing is drawn.
    const float d = discDiameter(brushSize, zoom);
    if (d <= 0.0f)
        return;
    g.setColour(juce::Colours::white);
    g.fillEllipse((float)(getWidth() / 2) - d * 0.5f, (float)(getHeight() / 2) - d * 0.5f, d, d);
}

// ---------------------------------------------------------------------------

SxBrushSizeSlider::SxBrushSizeSlider(const juce::String& name) : SxSlider(name, nullptr)
{
    slider->setRange(0.0, 1.0, 0.01);
    slider->setScrollWheelEnabled(false);
    slider->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider->setChangeNotificationOnlyOnRelease(false);
}

// The preview goes while the slider is still whole. The popup's own destructor closes again, which
// then returns at once.
SxBrushSizeSlider::~SxBrushSizeSlider()
{
    closeBrushPreview();
    sxDeleteChildrenLastFirst(*this);
    stopTimer(closeTimerId);
}

void SxBrushSizeSlider::sliderValueChanged(juce::Slider*)
{
    showBrushPreview(*this, (int)slider->getValue());
}

// ---------------------------------------------------------------------------

SxBrushPreviewPopup::~SxBrushPreviewPopup()
{
    closeBrushPreview();
    stopTimer(closeTimerId);
}

void SxBrushPreviewPopup::showBrushPreview(juce::Component& row, int brushSize)
{
    auto* host = SxToolkitHost::getInstance();
    auto* main = host != nullptr ? host->getMainComponent() : nullptr;
    if (main == nullptr)
        return;
    if (callOutBox == nullptr)
    {
        previewBackground = new SxColorComponent();
        previewBackground->setBounds("0,0, 150, 150");
        previewBackground->setColor(SxRgbaPixel::fromArgb(255, 0, 0, 0));
        if (previewBox == nullptr)
        {
            previewBox = new SxBrushPreviewBox(brushSize);
            previewBox->setBounds("0,0, 150, 150");
        }
        previewBackground->addAndMakeVisible(previewBox);

        auto* parent = row.getParentComponent();
        const auto target = parent != nullptr ? main->getLocalArea(parent, row.getBounds())
                                              : main->getLocalArea(&row, row.getLocalBounds());
        callOutBox = new SxHorizontalCallOutBox(previewBackground, target, main, false);
        // During the base constructor a virtual call can't reach the horizontal override, so the
        // box is placed again now that it is complete, to the right or left of the row.
        callOutBox->setArrowSize(0.0f);
        callOutBox->refreshPosition();
    }
    previewBox->setBrushSize(brushSize);
    previewBox->repaint();
    // Stamped on every change, so a drag keeps pushing the closing time ahead.
    lastChange = SxToolkitClock::now();
    startTimer(closeTimerId, closeDelayMs);
}

void SxBrushPreviewPopup::timerCallback(int id)
{
    stopTimer(id);
    if (id != closeTimerId || callOutBox == nullptr)
        return;
    // The framework's timer may fire a little early by the toolkit clock (or
    // a test's clock may not have moved): wait for the rest.
    const auto elapsed = SxToolkitClock::now() - lastChange;
    // With the last change at 5000 and the clock at 5990, the timer runs for the remaining 10 ms.
    if (elapsed < closeDelayMs)
    {
        startTimer(closeTimerId, (int)(closeDelayMs - elapsed));
        return;
    }
    closeBrushPreview();
}

// The call-out's destructor merely detaches its content, so the background needs its own delete,
// after the call-out has let go of it.
void SxBrushPreviewPopup::closeBrushPreview()
{
    if (callOutBox == nullptr)
        return;
    callOutBox->dismiss();
    delete callOutBox;
    delete previewBackground; // with the preview box
    callOutBox = nullptr;
    previewBackground = nullptr;
    previewBox = nullptr;
}
