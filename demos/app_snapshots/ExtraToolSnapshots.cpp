// The extra canvas tools over the sample painting, driven through the real
// view: the eyedropper's swatch beside the pointer and held inside the view's
// top-right corner (tools-eyedropper-swatch / -corner), a colour-brush stroke
// in the middle of its drag (tools-colour-brush) and a line in the middle of
// its drag (tools-line-drawing).
#include "app/GenericAppDocument.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "extras/tools/SxColorBrushTool.h"
#include "extras/tools/SxEyeDropperTool.h"
#include "extras/tools/SxPointListLineTool.h"
#include "foundation/SxSmartPtr.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
struct IgnoredPicks : SxEyeDropperToolCallback
{
    void pointPicked(SxEyeDropperTool*, const SxStrokePoint&, bool) override {}
};

struct IgnoredLines : SxPointListLineToolCallback
{
    void pointClicked(const SxStrokePoint&, bool) override {}
    void lineDrawn(const std::vector<SxStrokePoint>&, bool) override {}
};

// A colour layer of the working image's size, clear at first.
struct ColourLayer : SxColorBrushToolCallback
{
    ColourLayer(int width, int height) : image(new SxImageRgbaBytes(width, height)) {}
    SxImageRgbaBytes* getColorImage() override { return image.get(); }
    SxHeld<SxImageRgbaBytes> image;
};

// Drags along an S from start without releasing: the tool is caught
// mid-stroke.
void dragAlongS(GenericAppDocument& view, juce::Point<float> start, float width, float amplitude, int steps)
{
    auto at = [&](int i) { return snapshotPointAlongS(start, width, amplitude, i); };
    view.mouseDown(snapshotViewEvent(view, at(0), at(0)));
    for (int i = 1; i <= steps; ++i)
        view.mouseDrag(snapshotViewEvent(view, at(i), at(0)));
}

int writeExtraToolScenes(const juce::File& folder, int seed)
{
    auto component = makePaintedSnapshotComponent(folder, seed);
    if (component == nullptr)
        return 1;
    GenericAppDocument& view = *component->getDocumentViewComponent();
    int failed = 0;

    IgnoredPicks picks;
    SxEyeDropperTool eyeDropper("eyeDropperTool", {}, {}, {}, &picks);
    component->setActiveTool(&eyeDropper);
    for (const auto& [pointer, name] :
         {std::pair{juce::Point<float>(420.0f, 260.0f), "tools-eyedropper-swatch"},
          {juce::Point<float>((float)view.getWidth() - 12.0f, 20.0f), "tools-eyedropper-corner"}})
    {
        // The corner scene fills the view with the image, so the pointer is
        // over it next to the view's edges.
        if (pointer.y < 100.0f)
            view.setZoomAndOffset(1.0f, {-400.0f, -200.0f});
        view.mouseMove(snapshotViewEvent(view, pointer, pointer));
        failed += writeAppSnapshot(*component, folder, name);
    }
    view.fitToWindow(false);

    const SxImageRgbaBytes* working = component->getWorkingImage();
    ColourLayer layer(working != nullptr ? working->getWidth() : 1, working != nullptr ? working->getHeight() : 1);
    SxColorBrushTool colourBrush("colorBrushTool", {}, {}, {}, false);
    colourBrush.callback = &layer;
    colourBrush.setColor(SxRgbaPixel::fromArgb(255, 235, 120, 40));
    colourBrush.setBrushSize(90.0f);
    colourBrush.setOpacity(0.8f);
    component->setActiveTool(&colourBrush);
    dragAlongS(view, {200.0f, 300.0f}, 500.0f, 90.0f, 45);
    failed += writeAppSnapshot(*component, folder, "tools-colour-brush");
    view.mouseUp(snapshotViewEvent(view, {560.0f, 390.0f}, {200.0f, 300.0f}));

    IgnoredLines lines;
    SxPointListLineTool lineTool("lineTool", {}, {}, {}, false);
    lineTool.client = &lines;
    component->setActiveTool(&lineTool);
    dragAlongS(view, {220.0f, 280.0f}, 480.0f, 110.0f, 50);
    failed += writeAppSnapshot(*component, folder, "tools-line-drawing");
    view.mouseUp(snapshotViewEvent(view, {620.0f, 340.0f}, {220.0f, 280.0f}));

    component->setActiveTool(nullptr);
    component->shutdownComponent();
    component.reset();
    return failed;
}

const AppSnapshotRegistration extraToolScenes("extra-tools", writeExtraToolScenes);
} // namespace
