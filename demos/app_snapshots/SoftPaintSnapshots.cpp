// Soft Paint as the panel, the tool strip and the view show it: the "Adjust"
// page unlinked and linked (softpaint-adjust-unlinked / -linked), the tool
// strip with each brush current and its option row beside it
// (softpaint-tools-brushOnTool / -brushOffTool), and the layer filled over
// the sample photo's painting, fitted and at 1:1 (softpaint-painting-fit /
// -zoom1), then with a paint-off stroke through the view (softpaint-painting-
// brushed-zoom1).
#include <functional>
#include <iostream>
#include <memory>

#include "app/GenericAppDocument.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "demos/app_snapshots/SnapshotLayerHosts.h"
#include "layers/LayerCallback.h"
#include "layers/LayerManager.h"
#include "layers/OriginalLayer.h"
#include "layers/VelumbraEffect.h"
#include "tools/SxBrushLineTool.h"
#include "tools/SxPanTool.h"
#include "tools/SxToolHost.h"
#include "tools/SxToolTabController.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxMainTabComponent.h"

namespace
{
// Searches the layer's first page, so buildControls must have run. Gives null when no component
// has the name or when the one found is not an SxImageButton.
SxImageButton* softPaintButton(OriginalLayer& layer, const juce::String& name)
{
    // Held in a std::function so that the lambda can call itself. A component is tested before its
    // children, depth first, and the first match ends the search.
    std::function<juce::Component*(juce::Component&)> search = [&](juce::Component& c) -> juce::Component* {
        if (c.getName() == name)
            return &c;
        for (auto* child : c.getChildren())
            if (auto* hit = search(*child))
                return hit;
        return nullptr;
    };
    return dynamic_cast<SxImageButton*>(search(*layer.getTabPages().front()));
}

int writeSoftPaintAdjustPages(const juce::File& folder, int)
{
    int failed = 0;
    for (bool linked : {false, true})
    {
        OriginalLayer layer;
        layer.buildControls();
        layer.opacity = 0.9f;
        layer.canvasDepth = 0.45f;
        layer.saturation = 0.55f;
        layer.softPaint = 0.8f;
        layer.overlayStrength = 0.3f;
        layer.overlayTextureFileName = "Artistic_04";
        // These flags are static and so shared by all effects. Both passes start from unlinked,
        // whatever ran before, and the linked pass gets there through the buttons.
        VelumbraEffect::canvasStrengthLinked = VelumbraEffect::colorEnhanceLinked =
            VelumbraEffect::artisticFinishLinked = false;
        if (linked)
            for (const char* name : {"canvasStrengthLinkButton", "colorEnhanceLinkButton", "artisticFinishLinkButton"})
                if (auto* button = softPaintButton(layer, name))
                    layer.buttonClicked(button);
        // The values were set on the fields after the controls were built, so the controls have to
        // be brought up to date before the picture.
        layer.refreshControls();
        failed += writeLayerPageSnapshot(layer, folder,
                                         linked ? "softpaint-adjust-linked" : "softpaint-adjust-unlinked");
        layer.destroyControls();
    }
    // Static state outlives the layers, so it is put back for the scenes that run later.
    VelumbraEffect::canvasStrengthLinked = VelumbraEffect::colorEnhanceLinked =
        VelumbraEffect::artisticFinishLinked = false;
    return failed;
}

int writeSoftPaintToolRows(const juce::File& folder, int)
{
    int failed = 0;
    OriginalLayer layer;
    // Declared after the layer it refers to, so it is destroyed first, and its destructor then
    // puts the previous tool host back.
    SnapshotStripHost host(layer);
    layer.callback = &host;
    // Static flags, set before the tools are built so that the scene does not depend on what ran
    // earlier, and set to the same values again at the end.
    OriginalLayer::brushOnToolWasActive = true;
    OriginalLayer::brushOffToolWasActive = false;
    layer.buildControls();
    layer.buildToolButtons();

    failed += writeToolRowSnapshots(layer, host, folder, "softpaint-tools-", {"brushOnTool", "brushOffTool"});
    // writeToolRowSnapshots has already left no tool current, so the host holds no pointer to a
    // layer tool when the controls go.
    layer.destroyControls();
    layer.callback = nullptr;
    OriginalLayer::brushOnToolWasActive = true;
    OriginalLayer::brushOffToolWasActive = false;
    return failed;
}

// The event carries no modifiers and uses one time for both press and event. It counts as dragged
// once position differs from downAt, so a press passes the same point twice.
juce::MouseEvent softPaintViewEvent(juce::Component& view, juce::Point<float> position, juce::Point<float> downAt)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view, now, downAt, now, 1,
                            position != downAt);
}

int writeSoftPaintPainting(const juce::File& folder, int seed)
{
    int failed = 0;
    auto component = makeSnapshotMainComponent();
    if (!paintSampleSnapshotPhoto(*component, folder, seed))
        return 1;
    LayerManager& manager = component->getDocument()->getLayerManager();
    // Passed to addLayer to say which kind of layer to add. The settings below go to the layer
    // that addLayer returns, not to this local.
    OriginalLayer prototype;
    auto* soft = dynamic_cast<OriginalLayer*>(component->addLayer(&prototype, false));
    if (soft == nullptr)
    {
        std::cerr << "no Soft Paint layer could be made\n";
        return 1;
    }
    soft->softPaint = 0.85f;
    soft->saturation = 0.5f;
    soft->canvasDepth = 0.5f;
    soft->overlayStrength = 0.0f;
    soft->fillBrushMask();
    manager.markAllDirty();
    component->requestRender();
    // Messages are pumped until the render ends, as a picture taken earlier could show an
    // unfinished painting.
    pumpUntil([&] { return !component->isRenderInProgress(); }, 300000);

    GenericAppDocument& view = *component->getDocumentViewComponent();
    view.fitToWindow(false);
    failed += writeAppSnapshot(*component, folder, "softpaint-painting-fit");
    // This view is kept for the rest of the scene, so the pictures before and after the stroke
    // show the same part of the painting.
    view.setZoomAndOffset(1.0f, {-700.0f, -500.0f});
    failed += writeAppSnapshot(*component, folder, "softpaint-painting-zoom1");

    // A paint-off stroke across the view shows the painting below again.
    SxBrushLineTool brushOff("brushOffTool", {}, {}, {}, true);
    // Tool and layer are tied in both directions by hand, since this scene builds no tool buttons
    // for the layer.
    brushOff.client = soft;
    soft->brushOffTool = &brushOff;
    // The brush size is static, so the old value is kept and restored after the stroke.
    const float savedSize = OriginalLayer::sharedBrushSize;
    OriginalLayer::sharedBrushSize = 90.0f;
    component->setActiveTool(&brushOff);
    // A sawtooth: x grows by 10 a step while y falls down the view by 8 and jumps back every 20
    // steps. It runs from (80, 150) to (270, 302) at step 19, then (280, 150) at step 20, and ends
    // at (680, 150).
    const auto at = [](int i) { return juce::Point<float>(80.0f + (float) i * 10.0f, 150.0f + (float) (i % 20) * 8.0f); };
    view.mouseDown(softPaintViewEvent(view, at(0), at(0)));
    for (int i = 1; i <= 60; ++i)
        view.mouseDrag(softPaintViewEvent(view, at(i), at(0)));
    view.mouseUp(softPaintViewEvent(view, at(60), at(0)));
    // The stroke may have started another render, so the picture waits for it too.
    pumpUntil([&] { return !component->isRenderInProgress(); }, 300000);
    failed += writeAppSnapshot(*component, folder, "softpaint-painting-brushed-zoom1");
    // The tool is a local that the component and the layer both point to, so both let go of it
    // before the component is shut down and destroyed.
    component->setActiveTool(nullptr);
    soft->brushOffTool = nullptr;
    OriginalLayer::sharedBrushSize = savedSize;
    component->shutdownComponent();
    component.reset();
    return failed;
}

const AppSnapshotRegistration softPaintAdjust("softpaint-adjust", writeSoftPaintAdjustPages);
const AppSnapshotRegistration softPaintTools("softpaint-tools", writeSoftPaintToolRows);
const AppSnapshotRegistration softPaintPainting("softpaint-painting", writeSoftPaintPainting);
} // namespace
