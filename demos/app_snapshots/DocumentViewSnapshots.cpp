// The document view's decorations in the 1024 x 601 window, on the sample
// photo's painting: the checkerboard through transparent parts of the
// painting (view-checkerboard), the red mask tint (view-mask-tint), the canvas
// layer's placement drag preview as the over-image (view-drag-overlay), the
// frame shadow at zoom 1 and fitted (view-frame-shadow-zoom1 / -fitted), and
// the crop panel open in its call-out box (crop-panel).
#include <cmath>
#include <iostream>

#include "app/GenericAppDocument.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/CanvasEffectV2.h"
#include "layers/LayerManager.h"
#include "tools/CropController.h"
#include "tools/SxTool.h"

namespace
{
// The view as the window shows it: on the main component's grey (120).
class ViewOnWindowGrey : public juce::Component
{
  public:
    explicit ViewOnWindowGrey(GenericAppDocument& shown) : view(shown) { setSize(view.getWidth() + 60, view.getHeight() + 60); }
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(120, 120, 120));
        g.setOrigin({30, 30});
        view.paintEntireComponent(g, true);
    }

  private:
    GenericAppDocument& view;
};

// A painting with transparent parts: the rendered painting whose alpha falls
// off towards the right and which has a clear round hole.
SxImageRgbaBytes* paintingWithHoles(const SxImageRgbaBytes& painting)
{
    SxImageRgbaBytes* out = painting.clone();
    const int w = out->getWidth(), h = out->getHeight();
    const float cx = (float)w * 0.3f, cy = (float)h * 0.5f, radius = (float)h * 0.22f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            SxRgbaPixel p = out->getPixel(x, y);
            const float fade = juce::jlimit(0.0f, 1.0f, ((float)w * 0.95f - (float)x) / ((float)w * 0.35f));
            const float distance = std::hypot((float)x - cx, (float)y - cy);
            const float hole = juce::jlimit(0.0f, 1.0f, (distance - radius) / 6.0f);
            p.alpha = (std::uint8_t)((float)p.alpha * fade * hole);
            out->setPixel(p, x, y);
        }
    return out;
}

// A mask: a soft-edged band across the painting, as a selection would give.
SxImageAlphaByte* softBandMask(int w, int h)
{
    auto* mask = new SxImageAlphaByte(w, h);
    for (int y = 0; y < h; ++y)
    {
        std::uint8_t* row = mask->getRowPointer(y);
        for (int x = 0; x < w; ++x)
        {
            const float band = std::abs((float)y - (float)h * 0.35f - 0.25f * (float)x) / ((float)h * 0.12f);
            row[x] = (std::uint8_t)(255.0f * juce::jlimit(0.0f, 1.0f, 1.5f - band));
        }
    }
    return mask;
}

int writeDocumentViewScene(const juce::File& folder, int seed)
{
    int failed = 0;
    auto component = makeSnapshotMainComponent();
    if (!paintSampleSnapshotPhoto(*component, folder, seed))
        return 1;
    GenericAppDocument& view = *component->getDocumentViewComponent();
    ViewOnWindowGrey onGrey(view);
    view.fitToWindow(false);
    failed += writeAppSnapshot(onGrey, folder, "view-frame-shadow-fitted");

    // Zoom 1, the painting's top-left corner inside the view.
    view.setZoomAndOffset(1.0f, {70.0f, 60.0f});
    failed += writeAppSnapshot(onGrey, folder, "view-frame-shadow-zoom1");
    view.fitToWindow(false);

    SxImageRgbaBytes* painting = view.getShownImage();
    if (painting == nullptr)
    {
        std::cerr << "the view shows no painting\n";
        return failed + 1;
    }
    // The checkerboard under a painting with transparent parts (shown through
    // the replacement image, so the painting itself stays as it is).
    SxHeld<SxImageRgbaBytes> holes(paintingWithHoles(*painting));
    view.setOverlayImage(holes.get());
    failed += writeAppSnapshot(*component, folder, "view-checkerboard");
    view.setOverlayImage(nullptr);

    SxHeld<SxImageAlphaByte> mask(softBandMask(painting->getWidth(), painting->getHeight()));
    view.setMaskImage(mask.get());
    failed += writeAppSnapshot(*component, folder, "view-mask-tint");
    view.setMaskImage(nullptr);

    // The canvas layer's painted edge dragged: its preview over the painting.
    auto* canvas = dynamic_cast<CanvasEffectV2*>(component->getDocument()->getLayerManager().getCanvasLayer());
    if (canvas != nullptr && canvas->getEdgeMask() == nullptr)
    {
        canvas->selectEdgeImage(1);
        canvas->setDirty(true);
        component->requestRender();
        pumpUntil([&] { return !component->isRenderInProgress(); }, 300000);
    }
    if (canvas == nullptr || canvas->getEdgeMask() == nullptr)
    {
        std::cerr << "the painting has no canvas layer with a painted edge\n";
        failed += 1;
    }
    else
    {
        SxTool placement("placementTool", {}, {}, {});
        canvas->placementTool = &placement;
        const SxPlacement previous = canvas->edgePlacement;
        canvas->edgePlacement.center = SxStrokePoint(canvas->edgePlacement.center.x + 180.0f,
                                                     canvas->edgePlacement.center.y + 90.0f);
        canvas->edgePlacement.update();
        canvas->placementChanged(&placement, &canvas->edgePlacement, previous, false);
        failed += writeAppSnapshot(*component, folder, "view-drag-overlay");
        canvas->edgePlacement = previous;
        canvas->edgePlacement.update();
        view.setOverlayAlpha(nullptr, nullptr);
        canvas->placementTool = nullptr;
    }

    // The crop panel over the window (pointing at the view's top centre
    // until the top bar's crop button exists).
    component->openCropPanel();
    pumpUntil([] { return false; }, 50);
    failed += writeAppSnapshot(*component, folder, "crop-panel");
    if (auto* panel = component->getCropPanel())
        panel->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    pumpUntil([&] { return component->getCropPanel() == nullptr; }, 2000);
    pumpUntil([] { return false; }, 50);

    component->shutdownComponent();
    component.reset();
    return failed;
}

const AppSnapshotRegistration documentViewScene("document-view", writeDocumentViewScene);
} // namespace
