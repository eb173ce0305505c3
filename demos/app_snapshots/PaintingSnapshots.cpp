// The main component's first scenes: the window at start (start), the sample
// photo's painting fitted into the view (painting), the "Rendering..." overlay
// of a whole-document render (rendering), brush-off and brush-on strokes along
// an S-curve driven through the view (app-strokes-zoom1 / -zoom0.5), the brush
// cursor over the painting (tools-view-brush-cursor-zoom1 / -zoom4), and two
// tooltips (tooltip-short / tooltip-long).
#include <cmath>
#include <functional>
#include <iostream>

#include "app/GenericAppDocument.h"
#include "app/SxMainLookAndFeel.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "layers/LayerManager.h"
#include "layers/VelumbraEffect.h"
#include "tools/SxBrushLineTool.h"

// A mouse event of the main mouse source on the view.
juce::MouseEvent snapshotViewEvent(juce::Component& view, juce::Point<float> position, juce::Point<float> downAt)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view, now, downAt, now, 1,
                            position != downAt);
}

// One stroke through the view along an S: across width view pixels from
// start, swinging amplitude pixels up and down, in 60 drag events.
juce::Point<float> snapshotPointAlongS(juce::Point<float> start, float width, float amplitude, int i)
{
    const float t = (float)i / 60.0f;
    return juce::Point<float>(start.x + t * width,
                              start.y - amplitude * std::sin(t * 2.0f * juce::MathConstants<float>::pi))
        .roundToInt()
        .toFloat();
}

void snapshotStrokeAlongS(GenericAppDocument& view, juce::Point<float> start, float width, float amplitude)
{
    auto at = [&](int i) { return snapshotPointAlongS(start, width, amplitude, i); };
    view.mouseDown(snapshotViewEvent(view, at(0), at(0)));
    for (int i = 1; i <= 60; ++i)
        view.mouseDrag(snapshotViewEvent(view, at(i), at(0)));
    view.mouseUp(snapshotViewEvent(view, at(60), at(0)));
}

namespace
{
VelumbraEffect* allaPrimaOf(GenericAppComponent& component)
{
    LayerManager& manager = component.getDocument()->getLayerManager();
    for (int i = manager.getNumLayers() - 1; i > 0; --i)
        if (auto* effect = dynamic_cast<VelumbraEffect*>(manager.getLayer(i)))
            return effect;
    return nullptr;
}

int writePaintingScene(const juce::File& folder, int seed)
{
    int failed = 0;
    auto component = makeSnapshotMainComponent();
    failed += writeAppSnapshot(*component, folder, "start");

    if (!paintSampleSnapshotPhoto(*component, folder, seed))
        return 1;
    component->getDocumentViewComponent()->fitToWindow(false);
    failed += writeAppSnapshot(*component, folder, "painting");

    // A whole-document render: the overlay over the painting.
    component->getDocument()->getLayerManager().markAllDirty();
    component->requestRender();
    failed += writeAppSnapshot(*component, folder, "rendering");
    pumpUntil([&] { return !component->isRenderInProgress(); }, 300000);

    // Strokes through the view: brush-off bands, then brush-on bands that
    // cross them and bring the paint back, at zoom 1 and 0.5.
    GenericAppDocument& view = *component->getDocumentViewComponent();
    VelumbraEffect* allaPrima = allaPrimaOf(*component);
    if (allaPrima == nullptr)
    {
        std::cerr << "the painting has no Alla Prima layer\n";
        return 1;
    }
    SxBrushLineTool brushOn("brushOnTool", {}, {}, {}, false), brushOff("brushOffTool", {}, {}, {}, true);
    for (SxBrushLineTool* tool : {&brushOn, &brushOff})
        tool->client = allaPrima;
    allaPrima->brushOnTool = &brushOn;
    allaPrima->brushOffTool = &brushOff;
    const float savedSize = VelumbraEffect::sharedBrushSize;
    for (const auto& [zoom, name] : {std::pair{1.0f, "app-strokes-zoom1"}, {0.5f, "app-strokes-zoom0.5"}})
    {
        view.setZoomAndOffset(zoom, {-400.0f * zoom, -300.0f * zoom});
        VelumbraEffect::sharedBrushSize = 70.0f;
        component->setActiveTool(&brushOff);
        snapshotStrokeAlongS(view, {60.0f, 170.0f}, 600.0f, 90.0f);
        snapshotStrokeAlongS(view, {60.0f, 300.0f}, 600.0f, 70.0f);
        VelumbraEffect::sharedBrushSize = 40.0f;
        component->setActiveTool(&brushOn);
        snapshotStrokeAlongS(view, {100.0f, 240.0f}, 520.0f, -110.0f);
        pumpUntil([&] { return !component->isRenderInProgress(); }, 300000);
        failed += writeAppSnapshot(*component, folder, name);
    }

    // The brush cursor over the painting.
    brushOn.setBrushSize(120.0f);
    component->setActiveTool(&brushOn);
    for (const auto& [zoom, name] : {std::pair{1.0f, "tools-view-brush-cursor-zoom1"}, {4.0f, "tools-view-brush-cursor-zoom4"}})
    {
        view.setZoomAndOffset(zoom, {-900.0f * zoom + 360.0f, -600.0f * zoom + 220.0f});
        brushOn.updateCursorImage();
        view.mouseMove(snapshotViewEvent(view, {360.0f, 220.0f}, {360.0f, 220.0f}));
        failed += writeAppSnapshot(*component, folder, name);
    }
    component->setActiveTool(nullptr);
    allaPrima->brushOnTool = nullptr;
    allaPrima->brushOffTool = nullptr;
    VelumbraEffect::sharedBrushSize = savedSize;
    component->shutdownComponent();
    component.reset();
    return failed;
}

int writeTooltipScene(const juce::File& folder, int)
{
    int failed = 0;
    for (const auto& [name, text] :
         {std::pair<const char*, const char*>{"tooltip-short", "Undo"},
          {"tooltip-long", "Hold down to view the original image for a quick comparison"}})
    {
        TooltipPicture tooltip(text);
        failed += writeAppSnapshot(tooltip, folder, name);
    }
    return failed;
}

const AppSnapshotRegistration paintingScene("painting", writePaintingScene);
const AppSnapshotRegistration tooltipScene("tooltips", writeTooltipScene);
} // namespace
