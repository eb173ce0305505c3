// The layer sticker tool over the sample painting, each sticker on a layer
// of its own behind a layers panel, driven through the real view: three
// stickers gathered by a rubber band into one group box (stickers-group) and
// the rubber band in the middle of its drag (stickers-band).
#include "app/GenericAppDocument.h"
#include "app/PaintingDocument.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "demos/app_snapshots/LayersPanelDemoStack.h"
#include "extras/tools/SxLayerFunStuffPlacementTool.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/LayerManager.h"
#include "panels/LayerController.h"
#include "tests/extras/tools/StickerHostLayer.h"
#include "tests/support/LayerPanelAdapter.h"

namespace
{
// A sticker picture: a star of the given colour on a white disc with a dark
// rim, side x side pixels.
SxImageRgbaBytes* starPicture(int side, juce::Colour colour)
{
    juce::Image picture(juce::Image::ARGB, side, side, true);
    {
        juce::Graphics g(picture);
        const auto area = picture.getBounds().toFloat().reduced(4.0f);
        g.setColour(juce::Colours::white);
        g.fillEllipse(area);
        g.setColour(juce::Colour(40, 40, 40));
        g.drawEllipse(area, 4.0f);
        juce::Path star;
        star.addStar(area.getCentre(), 5, area.getWidth() * 0.18f, area.getWidth() * 0.42f);
        g.setColour(colour);
        g.fillPath(star);
    }
    return new SxImageRgbaBytes(picture);
}

// A sticker of the picture, size x size working-image pixels at (x, y).
SxFunItem* sticker(SxImageRgbaBytes* picture, float x, float y, float size, double orientation)
{
    auto* item = new SxFunItem();
    item->image = picture;
    item->center = {x, y};
    item->scale = {size, size};
    item->orientation = orientation;
    item->update();
    return item;
}

int writeStickerLayerScenes(const juce::File& folder, int seed)
{
    auto component = makePaintedSnapshotComponent(folder, seed);
    if (component == nullptr)
        return 1;
    GenericAppDocument& view = *component->getDocumentViewComponent();
    PaintingDocument& document = *component->getDocument();
    const SxImageRgbaBytes* working = document.getWorkingImage();
    if (working == nullptr)
        return 1;
    // The product's window shows no layers panel: the scene's panel stands
    // over the document's stack, unseen.
    PanelDemoDelegate delegate(document.getLayerManager());
    auto panel = std::make_unique<LayerController>();
    panel->setDelegate(&delegate);
    panel->setLayerManager(&document.getLayerManager());
    panel->setSize(256, 540);
    const float w = (float)working->getWidth(), h = (float)working->getHeight();

    // One sticker a layer, on top of the painting.
    const struct
    {
        juce::Colour colour;
        float x, y, size;
        double orientation;
    } stickers[] = {{juce::Colour(230, 60, 50), 0.30f, 0.35f, 0.20f, 0.2},
                    {juce::Colour(250, 190, 30), 0.55f, 0.30f, 0.16f, -0.3},
                    {juce::Colour(60, 120, 220), 0.45f, 0.62f, 0.18f, 0.0}};
    for (const auto& s : stickers)
    {
        auto* layer = new StickerHostLayer(&document);
        layer->itemFrameWidth = working->getWidth();
        layer->addItem(sticker(starPicture(256, s.colour), w * s.x, h * s.y, h * s.size, s.orientation));
        document.getLayerManager().addLayer(layer);
    }
    panel->update();
    component->renderRegionNow(SxFloatRect::ofImage(working->getWidth(), working->getHeight()), false);

    // The tool and the panel's adapter go before the main component.
    int failed = 0;
    {
        LayerPanelAdapter adapter(*panel);
        SxLayerFunStuffPlacementTool tool("layerStickerTool", {}, {}, {});
        tool.layerManager = &document.getLayerManager();
        tool.layerController = &adapter;
        adapter.delegate = &tool;
        component->setActiveTool(&tool);

        // A band from empty canvas above-left of the stickers to below-right of
        // them: half-way for the band scene, then released for the group.
        const auto toView = [&](float x, float y) {
            const auto p = view.imageToViewPoint(sxPlainPoint(w * x, h * y));
            return juce::Point<float>(p.x, p.y);
        };
        const auto from = toView(0.14f, 0.12f), to = toView(0.66f, 0.76f);
        view.mouseDown(snapshotViewEvent(view, from, from));
        const int steps = 30;
        for (int i = 1; i <= steps / 2; ++i)
            view.mouseDrag(snapshotViewEvent(view, from + (to - from) * ((float)i / steps), from));
        failed += writeAppSnapshot(*component, folder, "stickers-band");
        for (int i = steps / 2 + 1; i <= steps; ++i)
            view.mouseDrag(snapshotViewEvent(view, from + (to - from) * ((float)i / steps), from));
        view.mouseUp(snapshotViewEvent(view, to, from));
        pumpUntil([&] { return !component->isRenderInProgress(); }, 300000);
        // The product's main component makes its default tool current when
        // several layers are selected; a layered document keeps its sticker
        // tool.
        component->setActiveTool(&tool);
        failed += writeAppSnapshot(*component, folder, "stickers-group");

        component->setActiveTool(nullptr);
    }
    panel.reset();
    component->shutdownComponent();
    component.reset();
    return failed;
}

const AppSnapshotRegistration stickerLayerScenes("stickers-layers", writeStickerLayerScenes);
} // namespace
