#pragma once
// The document view of the tool snapshots: a painting-like backdrop of our
// own shown at a zoom, centred, with the current tool drawing over it.
#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/tools/ZoomedCanvasView.h"

namespace snapshots
{
// A painting-like backdrop of our own: a sky, hills and a few soft blots.
inline juce::Image paintingBackdrop(int width, int height)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    g.setGradientFill(juce::ColourGradient(juce::Colour(132, 170, 205), 0.0f, 0.0f, juce::Colour(233, 214, 170),
                                           0.0f, height * 0.6f, false));
    g.fillAll();
    juce::Path hills;
    hills.startNewSubPath(0.0f, height * 0.62f);
    hills.cubicTo(width * 0.3f, height * 0.45f, width * 0.6f, height * 0.75f, (float)width, height * 0.55f);
    hills.lineTo((float)width, (float)height);
    hills.lineTo(0.0f, (float)height);
    hills.closeSubPath();
    g.setColour(juce::Colour(86, 118, 72));
    g.fillPath(hills);
    juce::Random random(20240611);
    for (int i = 0; i < 40; ++i)
    {
        const float x = random.nextFloat() * width, y = height * (0.55f + 0.45f * random.nextFloat());
        g.setColour(juce::Colour::fromHSV(0.18f + 0.15f * random.nextFloat(), 0.5f, 0.5f, 0.6f));
        g.fillEllipse(x, y, 6.0f + 14.0f * random.nextFloat(), 4.0f + 8.0f * random.nextFloat());
    }
    return image;
}

// A document view showing the backdrop at a zoom with a tool drawing over it.
class SnapshotCanvas : public ZoomedCanvasView
{
public:
    SnapshotCanvas(int width, int height, float zoomFactor)
    {
        setSize(width, height);
        zoom = zoomFactor;
        imageWidth = 400;
        imageHeight = 300;
        image = paintingBackdrop(400, 300);
        offset = {(width - 400 * zoom) / 2.0f, (height - 300 * zoom) / 2.0f};
    }
    std::vector<juce::MouseEvent> getHeldMouseEvents() const override { return {}; }
    void setZoom(float, bool) override {}
    void setZoomExactly(float) override {}
    void zoomAroundPoint(float, const SxStrokePoint&, bool) override {}
    void fitToWindow(bool) override {}
    void panBy(float, float) override {}
    void setViewMouseCursor(juce::MouseCursor::StandardCursorType) override {}
    void repaintView() override { repaint(); }
    void repaintViewArea(const juce::Rectangle<int>& area) override { repaint(area); }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(53, 53, 53));
        const auto area = imageToViewRect(getImageBounds());
        g.drawImage(image, juce::Rectangle<float>(area.left, area.top, 400 * zoom, 300 * zoom));
        router.paintOverlay(g, area, false);
    }

    SxToolSelection selection;
    juce::Image image;
};

} // namespace snapshots
