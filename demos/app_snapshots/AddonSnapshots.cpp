// The add-ons over the sample painting, each on a host layer that tints the
// painting red through the add-on's mask: the brush mask with two strokes
// taken off and one brought back (addons-brush-mask), both brush tools'
// option rows (addons-brush-rows-*), the same strokes kept as a point list
// (addons-point-list) and, 1:1, in a full-size render
// (addons-point-list-fullsize), and three detail ellipses with the tool's overlay,
// plain and inverted (addons-ellipses, addons-ellipses-inverted). The point
// list with its controls on a tab page section shows the section after two
// strokes off and one on, the brush-off tool chosen (addons-point-list-panel).
// Under the product's main component the hand-tint add-on puts its sliders
// in the brush tools' option rows (addons-hand-tint-toolbar-*), its strokes
// tinting the painting where they went. In the normal layout its section
// shows a page per tool (addons-hand-tint-page0/1/2), and its paint brush
// tints the painting in the brush colour (addons-hand-tint-colourise).
#include "app/ProjectsFeature.h"
#include "app/GenericAppDocument.h"
#include "app/PaintingDocument.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "demos/app_snapshots/SnapshotLayerHosts.h"
#include "extras/tools/BrushPointListAddonEffectUI.h"
#include "layers/LayerManager.h"
#include "tests/extras/tools/AddonHostLayer.h"
#include "tools/SxBrushTool.h"
#include "tools/SxEllipseTool.h"
#include "widgets/SxLayoutComponent.h"

namespace
{
// A host layer of the add-on on top of the painting's stack, told of the
// working image.
template <class Addon, typename... Args>
AddonHostLayer<Addon>& addHostLayer(VelumbraAppComponent& component, Args... args)
{
    PaintingDocument& document = *component.getDocument();
    auto* layer = new AddonHostLayer<Addon>(&document, args...);
    document.getLayerManager().addLayer(layer);
    layer->addon->imageChanged(document.getWorkingImage(), false);
    return *layer;
}

void renderWhole(VelumbraAppComponent& component)
{
    component.getDocument()->getLayerManager().markAllDirty();
    component.requestRender();
    pumpUntil([&] { return !component.isRenderInProgress(); }, 300000);
}

// Two strokes off and one back on, as the painting scene draws them.
template <class BrushToolKind>
void strokeOffAndOn(VelumbraAppComponent& component, BrushToolKind* on, BrushToolKind* off)
{
    GenericAppDocument& view = *component.getDocumentViewComponent();
    view.setZoomAndOffset(1.0f, {-400.0f, -300.0f});
    on->setBrushSize(70.0f);
    off->setBrushSize(70.0f);
    component.setActiveTool(off);
    snapshotStrokeAlongS(view, {60.0f, 170.0f}, 600.0f, 90.0f);
    snapshotStrokeAlongS(view, {60.0f, 300.0f}, 600.0f, 70.0f);
    on->setBrushSize(40.0f);
    component.setActiveTool(on);
    snapshotStrokeAlongS(view, {100.0f, 240.0f}, 520.0f, -110.0f);
    pumpUntil([&] { return !component.isRenderInProgress(); }, 300000);
    component.setActiveTool(nullptr);
}

int finish(std::unique_ptr<VelumbraAppComponent> component, Layer& layer)
{
    layer.destroyControls();
    component->shutdownComponent();
    component.reset();
    return 0;
}

int writeBrushMaskScene(const juce::File& folder, int seed)
{
    auto component = makePaintedSnapshotComponent(folder, seed);
    if (component == nullptr)
        return 1;
    const float savedSize = BrushAddon::sharedBrushSize;
    auto& layer = addHostLayer<BrushAddon>(*component, true);
    layer.buildToolButtons();
    renderWhole(*component);
    strokeOffAndOn(*component, layer.addon->getBrushOnTool(), layer.addon->getBrushOffTool());
    renderWhole(*component);
    int failed = writeAppSnapshot(*component, folder, "addons-brush-mask");

    {
        SnapshotStripHost strip(layer);
        failed += writeToolRowSnapshots(layer, strip, folder, "addons-brush-rows-", {"brushOnTool", "brushOffTool"});
    }
    BrushAddon::sharedBrushSize = savedSize;
    return failed + finish(std::move(component), layer);
}

int writePointListScene(const juce::File& folder, int seed)
{
    auto component = makePaintedSnapshotComponent(folder, seed);
    if (component == nullptr)
        return 1;
    const float savedSize = BrushPointListAddon::sharedBrushSize;
    auto& layer = addHostLayer<BrushPointListAddon>(*component, true);
    layer.buildToolButtons();
    renderWhole(*component);
    strokeOffAndOn(*component, layer.addon->getBrushOnTool(), layer.addon->getBrushOffTool());
    renderWhole(*component);
    int failed = writeAppSnapshot(*component, folder, "addons-point-list");

    // The same strokes in a full-size render: the part of the picture they
    // cover, one render pixel a picture pixel.
    PaintingDocument& document = *component->getDocument();
    const SxImageRgbaBytes* working = document.getWorkingImage();
    SxImageRgbaBytes* full = document.renderFullResolution(true);
    if (full == nullptr || working == nullptr)
        return failed + 1 + finish(std::move(component), layer);
    const float scale = (float) full->getWidth() / (float) working->getWidth();
    const juce::Rectangle<int> area =
        juce::Rectangle<float>(450.0f * scale, 360.0f * scale, 660.0f * scale, 380.0f * scale)
            .toNearestInt()
            .getIntersection({full->getWidth(), full->getHeight()});
    juce::ImageComponent crop;
    crop.setImage(full->toImage().getClippedImage(area), juce::RectanglePlacement::doNotResize);
    crop.setSize(area.getWidth(), area.getHeight());
    failed += writeAppSnapshot(crop, folder, "addons-point-list-fullsize");
    full->release();
    BrushPointListAddon::sharedBrushSize = savedSize;
    return failed + finish(std::move(component), layer);
}

int writeEllipseScene(const juce::File& folder, int seed)
{
    auto component = makePaintedSnapshotComponent(folder, seed);
    if (component == nullptr)
        return 1;
    auto& layer = addHostLayer<EllipseAddon>(*component);
    layer.buildToolButtons();
    const SxImageRgbaBytes* working = component->getDocument()->getWorkingImage();
    const float w = (float) working->getWidth(), h = (float) working->getHeight();
    layer.addon->getEllipses() = {hostEllipseAt(w * 0.3f, h * 0.4f, w * 0.14f, h * 0.12f, 0.3),
                                  hostEllipseAt(w * 0.62f, h * 0.55f, w * 0.1f, h * 0.2f, -0.2),
                                  hostEllipseAt(w * 0.8f, h * 0.25f, w * 0.08f, h * 0.08f, 0.0)};
    component->setActiveTool(layer.addon->getEllipseTool());
    int failed = 0;
    for (const bool inverted : {false, true})
    {
        layer.addon->setInverted(inverted);
        renderWhole(*component);
        failed += writeAppSnapshot(*component, folder, inverted ? "addons-ellipses-inverted" : "addons-ellipses");
    }
    component->setActiveTool(nullptr);
    return failed + finish(std::move(component), layer);
}

// A tab page of the side panel, on the panel's dark grey, holding the
// add-on's section.
class PanelPageBackdrop : public juce::Component
{
public:
    template <class Addon>
    explicit PanelPageBackdrop(Addon& addon, int height = 180)
    {
        addAndMakeVisible(page);
        setSize(260, height);
        page.setBounds(getLocalBounds());
        addon.buildPanel(page);
        page.layoutRows();
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(44, 44, 44)); }
    SxLayoutComponent page{true, false};
};

int writePointListPanelScene(const juce::File& folder, int seed)
{
    auto component = makePaintedSnapshotComponent(folder, seed);
    if (component == nullptr)
        return 1;
    const float savedSize = BrushPointListAddon::sharedBrushSize;
    const float savedOpacity = BrushPointListAddon::sharedOpacity;
    auto& layer = addHostLayer<BrushPointListAddonEffectUI>(*component, true);
    BrushPointListAddonEffectUI& addon = *layer.addon;
    layer.buildToolButtons();
    int failed = 0;
    {
        PanelPageBackdrop backdrop(addon);
        renderWhole(*component);
        strokeOffAndOn(*component, addon.getBrushOnTool(), addon.getBrushOffTool());
        BrushPointListAddon::sharedBrushSize = 95.0f;
        BrushPointListAddon::sharedOpacity = 0.6f;
        component->setActiveTool(addon.getBrushOffTool());
        backdrop.page.update();
        failed += writeAppSnapshot(backdrop, folder, "addons-point-list-panel");
        component->setActiveTool(nullptr);
        addon.controlsClosed();
    }
    BrushPointListAddon::sharedBrushSize = savedSize;
    BrushPointListAddon::sharedOpacity = savedOpacity;
    return failed + finish(std::move(component), layer);
}

int writeHandTintToolBarScene(const juce::File& folder, int seed)
{
    auto component = makePaintedSnapshotComponent(folder, seed);
    if (component == nullptr)
        return 1;
    const HandTintBrushPointListAddon::Shared saved = HandTintBrushPointListAddon::shared;
    auto& layer = addHostLayer<HandTintBrushPointListAddon>(*component, false);
    HandTintBrushPointListAddon& addon = *layer.addon;
    addon.colorHistory = &component->getProjectsFeature().getColorHistory();
    layer.buildToolButtons();
    int failed = 0;
    {
        PanelPageBackdrop backdrop(addon);
        renderWhole(*component);
        strokeOffAndOn(*component, addon.brushOffTool, addon.brushOnTool);
        renderWhole(*component);
        failed += writeAppSnapshot(*component, folder, "addons-hand-tint-toolbar");
        SnapshotStripHost strip(layer);
        failed += writeToolRowSnapshots(layer, strip, folder, "addons-hand-tint-toolbar-", {"brushOnTool", "brushOffTool"});
        addon.controlsClosed();
    }
    HandTintBrushPointListAddon::shared = saved;
    return failed + finish(std::move(component), layer);
}

// The hand-tint section in the normal layout (tool row and the three pages
// of its tab container) after a stroke of each brush through the view; a
// click on a tool's button brings its page up (addons-hand-tint-page0/1/2).
// Then the painting where the paint brush went, tinted in the brush colour
// (addons-hand-tint-colourise).
int writeHandTintPanelScenes(const juce::File& folder, int seed)
{
    auto component = makePaintedSnapshotComponent(folder, seed);
    if (component == nullptr)
        return 1;
    const HandTintBrushPointListAddon::Shared saved = HandTintBrushPointListAddon::shared;
    HandTintBrushPointListAddon::shared.selectedTool = 0;
    auto& layer = addHostLayer<HandTintBrushPointListAddon>(*component, false);
    HandTintBrushPointListAddon& addon = *layer.addon;
    addon.colorHistory = &component->getProjectsFeature().getColorHistory();
    addon.color = SxRgbaPixel::fromArgb(255, 40, 150, 235);
    layer.tint = SxRgbaPixel::fromArgb(170, 40, 150, 235);
    int failed = 0;
    {
        std::unique_ptr<PanelPageBackdrop> backdrop;
        {
            // The product's component asks for the tool-bar layout; a host
            // that does not stands in while the controls are built.
            SnapshotStripHost normalLayout(layer);
            layer.buildToolButtons();
            backdrop = std::make_unique<PanelPageBackdrop>(addon, 240);
        }
        renderWhole(*component);
        strokeOffAndOn(*component, addon.brushOffTool, addon.brushOnTool);
        renderWhole(*component);
        failed += writeAppSnapshot(*component, folder, "addons-hand-tint-colourise");

        const std::pair<SxTool*, const char*> pages[] = {{addon.brushOnTool, "addons-hand-tint-page0"},
                                                         {addon.brushOffTool, "addons-hand-tint-page1"},
                                                         {addon.eyeDropperTool, "addons-hand-tint-page2"}};
        for (const auto& [pageTool, name] : pages)
        {
            SxTool* const tool = pageTool; // a lambda can capture this name
            tool->triggerClick();
            pumpUntil([&] { return tool->isActive(); }, 2000);
            // The tab container fades to the page.
            pumpUntil([] { return false; }, 600);
            failed += writeAppSnapshot(*backdrop, folder, name);
        }
        component->setActiveTool(nullptr);
        addon.controlsClosed();
    }
    HandTintBrushPointListAddon::shared = saved;
    return failed + finish(std::move(component), layer);
}

const AppSnapshotRegistration brushMaskScene("addons-brush-mask", writeBrushMaskScene);
const AppSnapshotRegistration pointListScene("addons-point-list", writePointListScene);
const AppSnapshotRegistration ellipseScene("addons-ellipses", writeEllipseScene);
const AppSnapshotRegistration pointListPanelScene("addons-point-list-panel", writePointListPanelScene);
const AppSnapshotRegistration handTintPanelScenes("addons-hand-tint-panel", writeHandTintPanelScenes);
const AppSnapshotRegistration handTintToolBarScene("addons-hand-tint-toolbar", writeHandTintToolBarScene);
} // namespace
