// Snapshots of the canvas tools: the tool strip in its states, a tool
// button's states, the brush cursor over a painting at zoom 1 and 4 and
// softness 0 and 1, and ellipse outlines with a selected, rotated ellipse.
#include "demos/snapshots/SnapshotCanvas.h"
#include "demos/snapshots/SnapshotToolHost.h"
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
using snapshots::SnapshotCanvas;
using snapshots::paintingBackdrop;
// Hands back a bare pointer that the caller has to own; StripScene puts it straight into a
// unique_ptr.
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
    // layerToolCurrent and disabled build the same strip and differ only in its enabled flag;
    // noLayer leaves the host's layer tools empty, so the host's current layer tool is null.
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
        // The host gets bare pointers only; the tools vector keeps the ownership.
        for (auto& tool : tools)
            host.layerTools.push_back(tool.get());
        strip = new SxToolTabController(&host);
        addAndMakeVisible(strip);
        strip->setBounds(juce::String("4, 0, left + parent.width, top + parent.height"));
        // The strip is given nothing but the host, so the pan tool and the layer tools have to be
        // in the host before the row is built.
        strip->rebuildToolRow(true, true);
        // Done after the row is built, so that pan is the last choice made.
        if (state == panCurrent)
            host.setActiveTool(pan.get());
        if (state == disabled)
            strip->setEnabled(false);
    }
    ~StripScene() override
    {
        // The members are destroyed after this body and the base class after them. Deleting the
        // strip here means that the host and the tools it points to still exist, and a deleted
        // JUCE component also takes itself out of its parent.
        delete strip;
        strip = nullptr;
    }

private:
    SnapshotToolHost host;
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
    // The backdrop takes its size from the widget, so this comes first: 24 plus a margin of 6 on
    // both sides makes a scene of 36 x 36.
    tool->setSize(24, 24);
    // Joining the backdrop sets the state from the mouse: set it afterwards.
    auto scene = onBackdrop(tool, 6, juce::Colour(77, 77, 77));
    // State 0 changes nothing and shows the button as joining the backdrop left it. State 3 goes
    // through the tool's own active flag, while 1 and 2 are plain button states.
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
    // The view's centre, (130, 100), shows the middle of the 400 x 300 painting at either zoom. At
    // zoom 1 the offset is (260 - 400) / 2 = -70 and 130 + 70 = 200; at zoom 4 it is -670 and (130
    // + 670) / 4 = 200.
    BrushCursorScene(float zoomFactor, float softness) : SnapshotCanvas(260, 200, zoomFactor)
    {
        selection.view = this;
        tool.setSoftness(softness);
        selection.setActiveTool(&tool);
        // The scene is painted without a window, so no real pointer moves over it; a made-up move
        // event to the view's centre gives the tool its cursor position.
        tool.canvasMouseMove(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {130.0f, 100.0f},
                                              {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, this, this, juce::Time(),
                                              {130.0f, 100.0f}, juce::Time(), 1, false));
    }
    // The tool is a member of this class and is destroyed before the selection in the base class,
    // which must not be left pointing to it.
    ~BrushCursorScene() override { selection.setActiveTool(nullptr); }

    SxBrushLineTool tool{"brushOnTool", {}, {}, {}, false};
};

// Hands out its own vector by reference, so the tool works on the scene's ellipses and not on a
// copy.
struct EllipseList : SxEllipseToolCallback
{
    std::vector<SxDetailEllipse>& getEllipses() override { return list; }
    std::vector<SxDetailEllipse> list;
};

// Three detail ellipses, the last selected and turned.
class EllipseScene : public SnapshotCanvas
{
public:
    // At zoom 1 the painting leaves a border of 10 pixels on every side; at 0.5 it covers 200 x
    // 150 and starts at (110, 85).
    explicit EllipseScene(float zoomFactor) : SnapshotCanvas(420, 320, zoomFactor)
    {
        selection.view = this;
        tool.client = &ellipses;
        // Each row holds the centre x and y, the two radii and the orientation, in image
        // coordinates.
        const float spec[3][5] = {{90, 90, 50, 30, 0.0f}, {300, 80, 40, 40, 0.0f}, {220, 200, 90, 45, -0.5f}};
        for (const auto& s : spec)
        {
            SxDetailEllipse e;
            e.center = {s[0], s[1]};
            e.radii = {s[2], s[3]};
            e.orientation = s[4];
            // Comes after the centre, radii and orientation are set and before the ellipse is
            // copied into the list.
            e.updateTransform();
            ellipses.list.push_back(e);
        }
        ellipses.list.back().selected = true;
        // The view, the client and the finished list are in place before the tool becomes active.
        selection.setActiveTool(&tool);
    }
    ~EllipseScene() override { selection.setActiveTool(nullptr); }

    EllipseList ellipses;
    SxEllipseTool tool{"ellipseTool", {}, {}, {}};
};

// This runs during static initialisation, before main has started JUCE. The entries therefore hold
// only functions, and the components and their images are made when make() is called.
const SnapshotRegistration toolSnapshotsRegistration([](std::vector<WidgetSnapshot>& list) {
    list.push_back({"tools", "strip-layer-tool", [] { return std::make_unique<StripScene>(StripScene::layerToolCurrent); }});
    list.push_back({"tools", "strip-pan", [] { return std::make_unique<StripScene>(StripScene::panCurrent); }});
    list.push_back({"tools", "strip-disabled", [] { return std::make_unique<StripScene>(StripScene::disabled); }});
    list.push_back({"tools", "strip-no-layer", [] { return std::make_unique<StripScene>(StripScene::noLayer); }});
    const char* states[] = {"idle", "hover", "down", "on"};
    // The order of the names has to match the state numbers that toolButton tests. The lambdas
    // copy state, as the loop variable is gone by the time they run.
    for (int state = 0; state < 4; ++state)
    {
        list.push_back({"tools", juce::String("button-pan-") + states[state], [state] { return toolButton(false, state); }});
        list.push_back({"tools", juce::String("button-move-") + states[state], [state] { return toolButton(true, state); }});
    }
    // Gives four pictures, such as "brush-cursor-zoom4-softness0". The casts drop fractions, so
    // zooms of 1.0 and 1.5 would end up with the same name.
    for (float zoom : {1.0f, 4.0f})
        for (float softness : {0.0f, 1.0f})
            list.push_back({"tools",
                            "brush-cursor-zoom" + juce::String((int)zoom) + "-softness" + juce::String((int)softness),
                            [zoom, softness] { return std::make_unique<BrushCursorScene>(zoom, softness); }});
    list.push_back({"tools", "ellipses", [] { return std::make_unique<EllipseScene>(1.0f); }});
    list.push_back({"tools", "ellipses-zoom-half", [] { return std::make_unique<EllipseScene>(0.5f); }});
});
} // namespace
