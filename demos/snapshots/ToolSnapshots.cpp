// Snapshots of the canvas tools: the tool strip in its states, a tool
// button's states, the brush cursor over a painting at zoom 1 and 4 and
// softness 0 and 1, and ellipse outlines with a selected, rotated ellipse.
#include "demos/snapshots/WidgetSnapshots.h"
#include "tools/SxBrushLineTool.h"
#include "tools/SxCanvasView.h"
#include "tools/SxEllipseTool.h"
#include "tools/SxPanTool.h"
#include "tools/SxToolCallbacks.h"
#include "tools/SxToolHost.h"
#include "tools/SxToolRouting.h"
#include "tools/SxToolTabController.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabel.h"

namespace
{
// A painting-like backdrop of our own: a sky, hills and a few soft blots.
juce::Image paintingBackdrop(int width, int height)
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
class SnapshotCanvas : public juce::Component, public SxCanvasView
{
public:
    SnapshotCanvas(int width, int height, float zoomFactor) : zoom(zoomFactor)
    {
        setSize(width, height);
        image = paintingBackdrop(400, 300);
        offset = {(width - 400 * zoom) / 2.0f, (height - 300 * zoom) / 2.0f};
    }
    float getZoom() const override { return zoom; }
    SxStrokePoint imageToViewPoint(const SxStrokePoint& p) const override
    {
        auto v = p;
        v.x = p.x * zoom + offset.x;
        v.y = p.y * zoom + offset.y;
        return v;
    }
    SxStrokePoint viewToImagePoint(const SxStrokePoint& p) const override
    {
        auto i = p;
        i.x = (p.x - offset.x) / zoom;
        i.y = (p.y - offset.y) / zoom;
        return i;
    }
    SxFloatRect getImageBounds() const override { return SxFloatRect::ofImage(400, 300); }
    int getViewWidth() const override { return getWidth(); }
    int getViewHeight() const override { return getHeight(); }
    int getImageWidth() const override { return 400; }
    int getImageHeight() const override { return 300; }
    std::vector<juce::MouseEvent> getHeldMouseEvents() const override { return {}; }
    SxTool* getCurrentTool() const override { return router.currentTool.getComponent(); }
    void setCurrentTool(SxTool* tool) override { router.currentTool = tool; }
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

    SxCanvasToolRouter router{*this};
    SxToolSelection selection;
    float zoom;
    juce::Point<float> offset;
    juce::Image image;
};

// The main component of a strip snapshot: the pan tool, three tools of one
// selected layer, and the selection that makes one of them current.
class StripHost : public SxToolHost
{
public:
    void setActiveTool(SxTool* tool) override { selection.setActiveTool(tool); }
    SxTool* getActiveTool() override { return selection.getActiveTool(); }
    void renderRegionNow(const SxFloatRect&, bool) override {}
    bool isRenderInProgress() override { return false; }
    bool isHost(int kind) override { return kind == 0; }
    std::vector<SxTool*> getAppTools() override { return {panTool}; }
    SxTool* getDefaultTool() override { return panTool; }
    juce::Component* getMainWindow() override { return nullptr; }
    std::vector<SxTool*> getToolsOfSelectedLayer() override { return layerTools; }
    SxTool* getCurrentToolOfSelectedLayer() override { return layerTools.empty() ? nullptr : layerTools.front(); }

    SxToolSelection selection;
    SxTool* panTool = nullptr;
    std::vector<SxTool*> layerTools;
};

SxTool* layerTool(const juce::String& name)
{
    auto* tool = new SxEllipseTool(name, sxInterfaceImage("tool_move"), sxInterfaceImage("tool_move"),
                                   sxInterfaceImage("tool_move_active"));
    auto* caption = new SxLabel("toolCaption", name + " options");
    caption->setFont(juce::Font(12.0f));
    caption->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    caption->setBounds(0, 2, 200, 23);
    tool->toolUIComponent->addAndMakeVisible(caption);
    return tool;
}

// The sub-tool bar (grey 77) with the strip inside; owns the tools, which it
// takes out of the strip before the strip goes.
class StripScene : public SxColorComponent
{
public:
    enum State
    {
        layerToolCurrent,
        panCurrent,
        disabled,
        noLayer
    };

    explicit StripScene(State state)
    {
        setSize(520, 30);
        setColor(SxRgbaPixel::fromArgb(255, 77, 77, 77));
        host.panTool = pan.get();
        if (state != noLayer)
            for (auto* name : {"Paint In", "Paint Out", "Detail Ellipses"})
                tools.emplace_back(layerTool(name));
        for (auto& tool : tools)
            host.layerTools.push_back(tool.get());
        strip = new SxToolTabController(&host);
        addAndMakeVisible(strip);
        strip->setBounds(juce::String("4, 0, left + parent.width, top + parent.height"));
        strip->rebuildToolRow(true, true);
        if (state == panCurrent)
            host.setActiveTool(pan.get());
        if (state == disabled)
            strip->setEnabled(false);
    }
    ~StripScene() override
    {
        delete strip;
        strip = nullptr;
    }

private:
    StripHost host;
    std::unique_ptr<SxPanTool> pan = std::make_unique<SxPanTool>(
        "panTool", sxInterfaceImage("tool_pan-clear"), sxInterfaceImage("tool_pan-hover"),
        sxInterfaceImage("tool_pan-down"));
    std::vector<std::unique_ptr<SxTool>> tools;
    SxToolTabController* strip = nullptr;
};

// One tool button in a state: idle, under the pointer, pressed, on.
std::unique_ptr<juce::Component> toolButton(bool move, int state)
{
    auto* tool = move ? new SxPanTool("moveTool", sxInterfaceImage("tool_move"), sxInterfaceImage("tool_move"),
                                      sxInterfaceImage("tool_move_active"))
                      : new SxPanTool("panTool", sxInterfaceImage("tool_pan-clear"),
                                      sxInterfaceImage("tool_pan-hover"), sxInterfaceImage("tool_pan-down"));
    tool->setSize(24, 24);
    // Joining the backdrop sets the state from the mouse: set it afterwards.
    auto scene = onBackdrop(tool, 6, juce::Colour(77, 77, 77));
    if (state == 3)
        tool->setActive(true);
    else if (state > 0)
        tool->setState(state == 1 ? juce::Button::buttonOver : juce::Button::buttonDown);
    return scene;
}

// The brush cursor over the painting at a zoom and softness.
class BrushCursorScene : public SnapshotCanvas
{
public:
    BrushCursorScene(float zoomFactor, float softness) : SnapshotCanvas(260, 200, zoomFactor)
    {
        selection.view = this;
        tool.setSoftness(softness);
        selection.setActiveTool(&tool);
        tool.canvasMouseMove(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {130.0f, 100.0f},
                                              {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, this, this, juce::Time(),
                                              {130.0f, 100.0f}, juce::Time(), 1, false));
    }
    ~BrushCursorScene() override { selection.setActiveTool(nullptr); }

    SxBrushLineTool tool{"brushOnTool", {}, {}, {}, false};
};

struct EllipseList : SxEllipseToolCallback
{
    std::vector<SxDetailEllipse>& getEllipses() override { return list; }
    std::vector<SxDetailEllipse> list;
};

// Three detail ellipses, the last selected and turned.
class EllipseScene : public SnapshotCanvas
{
public:
    explicit EllipseScene(float zoomFactor) : SnapshotCanvas(420, 320, zoomFactor)
    {
        selection.view = this;
        tool.client = &ellipses;
        const float spec[3][5] = {{90, 90, 50, 30, 0.0f}, {300, 80, 40, 40, 0.0f}, {220, 200, 90, 45, -0.5f}};
        for (const auto& s : spec)
        {
            SxDetailEllipse e;
            e.center = {s[0], s[1]};
            e.radii = {s[2], s[3]};
            e.orientation = s[4];
            e.updateTransform();
            ellipses.list.push_back(e);
        }
        ellipses.list.back().selected = true;
        selection.setActiveTool(&tool);
    }
    ~EllipseScene() override { selection.setActiveTool(nullptr); }

    EllipseList ellipses;
    SxEllipseTool tool{"ellipseTool", {}, {}, {}};
};

const SnapshotRegistration registration([](std::vector<WidgetSnapshot>& list) {
    list.push_back({"tools", "strip-layer-tool", [] { return std::make_unique<StripScene>(StripScene::layerToolCurrent); }});
    list.push_back({"tools", "strip-pan", [] { return std::make_unique<StripScene>(StripScene::panCurrent); }});
    list.push_back({"tools", "strip-disabled", [] { return std::make_unique<StripScene>(StripScene::disabled); }});
    list.push_back({"tools", "strip-no-layer", [] { return std::make_unique<StripScene>(StripScene::noLayer); }});
    const char* states[] = {"idle", "hover", "down", "on"};
    for (int state = 0; state < 4; ++state)
    {
        list.push_back({"tools", juce::String("button-pan-") + states[state], [state] { return toolButton(false, state); }});
        list.push_back({"tools", juce::String("button-move-") + states[state], [state] { return toolButton(true, state); }});
    }
    for (float zoom : {1.0f, 4.0f})
        for (float softness : {0.0f, 1.0f})
            list.push_back({"tools",
                            "brush-cursor-zoom" + juce::String((int)zoom) + "-softness" + juce::String((int)softness),
                            [zoom, softness] { return std::make_unique<BrushCursorScene>(zoom, softness); }});
    list.push_back({"tools", "ellipses", [] { return std::make_unique<EllipseScene>(1.0f); }});
    list.push_back({"tools", "ellipses-zoom-half", [] { return std::make_unique<EllipseScene>(0.5f); }});
});
} // namespace
