// The canvas layer's controls on the sample photo's painting: its page in
// the three edge styles and with the painted edge at 0 (canvas-page-*), the
// custom picture row with a picture (canvas-page-custom), the painted-edge
// list open over the window (canvas-edge-list-open), the tool with its
// option row (canvas-tool-row-*) and the placement tool's outline over the
// painting in the view, still and in a drag (canvas-placement-tool*).
// Until the main interface places the control panel, the scene puts the
// page in a panel of its own at the panel's place.
#include <iostream>
#include <memory>

#include "app/GenericAppDocument.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/CanvasEffectV2.h"
#include "layers/LayerManager.h"
#include "tools/SxPlacementTool.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxLabelImageList.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxToolkitHost.h"

namespace
{
// The effect panel's ground: grey 53.
class CanvasSnapshotPanel : public juce::Component
{
  public:
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(53, 53, 53)); }
};

// The main component as the toolkit's host, answering with the scene's panel
// as the effect control panel (which the lists size their panels by).
class CanvasPanelAreaHost : public SxToolkitHost
{
  public:
    CanvasPanelAreaHost(SxToolkitHost& app, juce::Component& panel) : app(app), panel(panel)
    {
        SxToolkitHost::setInstance(this);
    }
    ~CanvasPanelAreaHost() override { SxToolkitHost::setInstance(&app); }

    juce::Component* getPanelArea() override { return &panel; }
    juce::Component* getMainComponent() override { return app.getMainComponent(); }
    juce::Component* getMainWindow() override { return app.getMainWindow(); }
    juce::Component* getDocumentView() override { return app.getDocumentView(); }
    void showModal(juce::Component* component, bool alertSound) override
    {
        app.showModal(component, alertSound);
    }
    void endModal(juce::Component* component) override { app.endModal(component); }
    bool isQuitInProgress() override { return app.isQuitInProgress(); }
    void controlChanged(juce::Component* control) override { app.controlChanged(control); }
    void removeActivityOverlay() override { app.removeActivityOverlay(); }
    float getZoom() override { return app.getZoom(); }
    juce::Point<float> viewToImagePoint(juce::Point<float> p) override { return app.viewToImagePoint(p); }
    SxRgbaPixel getPixelColourAtViewPoint(juce::Point<float> p) override
    {
        return app.getPixelColourAtViewPoint(p);
    }
    juce::Point<int> getRenderedImageSize() override { return app.getRenderedImageSize(); }
    void setMouseInterceptCallback(GenericAppDocumentMouseInterceptCallback* c) override
    {
        app.setMouseInterceptCallback(c);
    }
    juce::PropertiesFile* getSettings() override { return app.getSettings(); }
    void rebuildDefaultPresets() override { app.rebuildDefaultPresets(); }
    void showTooltips() override { app.showTooltips(); }
    void hideTooltips() override { app.hideTooltips(); }
    bool getUseImageLocation() override { return app.getUseImageLocation(); }
    void setUseImageLocation(bool use) override { app.setUseImageLocation(use); }
    void focusDocumentView() override { app.focusDocumentView(); }

  private:
    SxToolkitHost& app;
    juce::Component& panel;
};

CanvasEffectV2* canvasLayerOf(GenericAppComponent& component)
{
    LayerManager& manager = component.getDocument()->getLayerManager();
    for (int i = 0; i < manager.getNumLayers(); ++i)
        if (auto* canvas = dynamic_cast<CanvasEffectV2*>(manager.getLayer(i)))
            return canvas;
    return nullptr;
}

// A grey picture of the user's own: a soft oval, light inside, dark outside.
std::unique_ptr<SxImageRgbaBytes> canvasOvalPicture()
{
    auto picture = std::make_unique<SxImageRgbaBytes>(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
        {
            const float dx = ((float)x - 150.0f) / 130.0f, dy = ((float)y - 100.0f) / 85.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const auto v = (std::uint8_t)juce::jlimit(0.0f, 255.0f, (1.15f - d) * 4.0f * 255.0f);
            picture->setPixel(SxRgbaPixel{255, v, v, v}, x, y);
        }
    return picture;
}

// A mouse event of the main mouse source on the view.
juce::MouseEvent canvasSceneViewEvent(juce::Component& view, juce::Point<float> position,
                                      juce::Point<float> downAt)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view, now, downAt,
                            now, 1, position != downAt);
}

int writeCanvasControlsScene(const juce::File& folder, int seed)
{
    int failed = 0;
    auto component = makePaintedSnapshotComponent(folder, seed);
    if (component == nullptr)
        return 1;
    CanvasEffectV2* canvas = canvasLayerOf(*component);
    if (canvas == nullptr)
    {
        std::cerr << "the painting has no canvas layer\n";
        return 1;
    }

    auto panel = std::make_unique<CanvasSnapshotPanel>();
    panel->setComponentID("effectControlComponent");
    component->addAndMakeVisible(*panel);
    panel->setBounds(component->getWidth() - 256, 33, 256, component->getHeight() - 33);
    auto host = std::make_unique<CanvasPanelAreaHost>(*component, *panel);

    // The page of the layer as it is now, in the panel.
    const auto showPage = [&]
    {
        canvas->destroyControls();
        canvas->buildControls();
        SxMainTabComponent* page = canvas->getAdjustPage();
        panel->addAndMakeVisible(page);
        page->setBounds(0, 0, 256, panel->getHeight());
        // Let the edge rows' animations end.
        pumpUntil([] { return false; }, 900);
    };
    const auto pagePicture = [&](int style, float paintedEdge, const juce::String& name)
    {
        canvas->paintedEdgeStyleMode = style;
        canvas->paintedEdgeStrength = paintedEdge;
        showPage();
        failed += writeAppSnapshot(*panel, folder, name);
    };
    const int savedStyle = canvas->paintedEdgeStyleMode;
    const float savedStrength = canvas->paintedEdgeStrength;
    pagePicture(CanvasEffectV2::styleArtisticEdge, 0.75f, "canvas-page-artistic-edge");
    pagePicture(CanvasEffectV2::styleSquare, 0.75f, "canvas-page-square");
    pagePicture(CanvasEffectV2::styleArtisticEdge, 0.0f, "canvas-page-painted-edge-0");
    pagePicture(CanvasEffectV2::styleCustom, 0.75f, "canvas-page-custom-empty");
    const auto oval = canvasOvalPicture();
    canvas->imageChosen(oval.get(), folder.getChildFile("oval.png"));
    pumpUntil([&] { return !component->isRenderInProgress(); }, 300000);
    pagePicture(CanvasEffectV2::styleCustom, 0.75f, "canvas-page-custom");

    // The edge list open over the window.
    pagePicture(CanvasEffectV2::styleArtisticEdge, 0.75f, "canvas-page-before-list");
    canvas->dropEdgeMask();
    canvas->requestRender(nullptr);
    pumpUntil([&] { return !component->isRenderInProgress(); }, 300000);
    if (canvas->edgeImageList != nullptr)
    {
        GenericImageList* list = canvas->edgeImageList->imageList;
        list->openList();
        pumpUntil([&] { return !list->isDecodingPictures(); }, 10000);
        pumpUntil([] { return false; }, 700);
        failed += writeAppSnapshot(*component, folder, "canvas-edge-list-open");
        list->closeList();
        pumpUntil([] { return false; }, 700);
    }

    // The tool and its option row, without and with a custom picture.
    canvas->buildToolButtons();
    for (const bool custom : {false, true})
    {
        canvas->paintedEdgeStyleMode =
            custom ? CanvasEffectV2::styleCustom : CanvasEffectV2::styleArtisticEdge;
        canvas->refreshControls();
        pumpUntil([] { return false; }, 900);
        CanvasSnapshotPanel strip;
        strip.setSize(240, 30);
        SxTool* tool = canvas->placementTool;
        strip.addAndMakeVisible(tool);
        tool->setTopLeftPosition(4, 2);
        // The option row fills its holder, as in the tool strip.
        juce::Component holder;
        strip.addAndMakeVisible(holder);
        holder.setBounds(70, 0, 170, 30);
        holder.addAndMakeVisible(tool->toolUIComponent);
        failed += writeAppSnapshot(strip, folder, custom ? "canvas-tool-row-custom" : "canvas-tool-row");
        holder.removeAllChildren();
        strip.removeAllChildren();
    }

    // The placement tool's outline over the painting, then in a drag.
    canvas->paintedEdgeStyleMode = CanvasEffectV2::styleArtisticEdge;
    canvas->refreshControls();
    pumpUntil([] { return false; }, 900);
    component->setActiveTool(canvas->placementTool);
    GenericAppDocument& view = *component->getDocumentViewComponent();
    failed += writeAppSnapshot(*component, folder, "canvas-placement-tool");
    const juce::Point<float> centre = view.getLocalBounds().getCentre().toFloat();
    view.mouseDown(canvasSceneViewEvent(view, centre, centre));
    view.mouseDrag(canvasSceneViewEvent(view, centre + juce::Point<float>(60.0f, 30.0f), centre));
    failed += writeAppSnapshot(*component, folder, "canvas-placement-tool-drag");
    view.mouseUp(canvasSceneViewEvent(view, centre + juce::Point<float>(60.0f, 30.0f), centre));
    pumpUntil([&] { return !component->isRenderInProgress(); }, 300000);
    failed += writeAppSnapshot(*component, folder, "canvas-placement-tool-moved");

    component->setActiveTool(nullptr);
    canvas->destroyControls();
    canvas->paintedEdgeStyleMode = savedStyle;
    canvas->paintedEdgeStrength = savedStrength;
    host.reset();
    panel.reset();
    component->shutdownComponent();
    component.reset();
    return failed;
}

const AppSnapshotRegistration canvasControlsScene("canvas-controls", writeCanvasControlsScene);
} // namespace
