// Snapshots of the placement tools over a painting (a rotated selected
// placement with its side handles and the close button alone or three
// buttons, a group with member frames, the marquee, the hover outline, the
// centre-resize tool), the crop panel (Custom on a wide photo, Square on wide
// and tall photos, mid-drag, Apply pressed) and the signature editor (empty,
// with strokes) and its pad before a mask is set.
#include "demos/snapshots/SnapshotCanvas.h"
#include "demos/snapshots/WidgetSnapshots.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tools/CropController.h"
#include "widgets/SegmentController.h"
#include "tools/SxCenterResizePlacementTool.h"
#include "tools/SxDrawOnCanvasComponent.h"
#include "tools/SxPlacementToolCallback.h"

namespace
{
using snapshots::SnapshotCanvas;

// Makes a mouse event at (x, y) in the component's own coordinates. Press point and press time
// equal the current ones and no button or modifier flag is set, so a handler sees zero distance
// from the drag start, even in a drag.
juce::MouseEvent eventOn(juce::Component& c, float x, float y)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, {x, y}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, {x, y}, now, 1, false);
}

struct PlacementList : SxPlacementToolCallback
{
    // Answers every tool alike with pointers into the list itself. They hold only until the list
    // grows, since a growing vector may move its elements.
    std::vector<SxPlacement*> getPlacements(SxTool*) override
    {
        std::vector<SxPlacement*> out;
        for (auto& p : list)
            out.push_back(&p);
        return out;
    }
    std::vector<SxPlacement> list;
};

class PlacementScene : public SnapshotCanvas
{
public:
    enum Kind
    {
        closeAlone,
        threeButtons,
        group,
        marquee,
        hover,
        centreResize
    };

    explicit PlacementScene(Kind kind) : SnapshotCanvas(420, 320, 1.0f)
    {
        selection.view = this;
        tool = kind == centreResize ? std::make_unique<SxCenterResizePlacementTool>("signatureTool", juce::Image(),
                                                                                     juce::Image(), juce::Image())
                                    : std::make_unique<SxPlacementTool>("placementTool", juce::Image(), juce::Image(),
                                                                        juce::Image());
        tool->callback = &placements;
        tool->canvasView = this;
        auto add = [this](float x, float y, float w, float h, double o) {
            placements.list.emplace_back(SxStrokePoint(x, y), SxStrokePoint(w, h), o);
        };
        switch (kind)
        {
        case closeAlone:
        case threeButtons:
            add(200, 150, 260, 170, 0.25);
            placements.list[0].isSelected = true;
            tool->showCloseButton = true;
            // Both flags take the result of the comparison: false for closeAlone, true for
            // threeButtons.
            tool->showEditButton = tool->showCloneButton = kind == threeButtons;
            break;
        case group:
            add(120, 110, 120, 80, 0.0);
            add(270, 190, 110, 90, -0.3);
            add(330, 70, 60, 60, 0.0);
            placements.list[0].isSelected = placements.list[1].isSelected = true;
            tool->showCloseButton = true;
            break;
        case marquee:
            add(120, 110, 120, 80, 0.0);
            add(290, 190, 110, 90, -0.3);
            // The drag is written straight into the tool's fields, with no mouse events. Corners
            // (60, 60) and (250, 170) span 190 by 110 pixels.
            tool->dragMode = SxPlacementTool::dragMarquee;
            tool->marqueeAnchor = {60, 60};
            tool->marqueeCorner = {250, 170};
            break;
        case hover:
            add(120, 110, 120, 80, 0.0);
            add(290, 190, 110, 90, -0.3);
            placements.list[0].isSelected = true;
            tool->hoverOutline = true;
            // Points into the vector, so it is taken after the last add; a later one could move
            // the placement and leave the pointer dangling.
            tool->hoveredPlacement = &placements.list[1];
            break;
        case centreResize:
            add(200, 160, 180, 70, -0.15);
            break;
        }
        // Flags and placements are set by now, so the tool is activated with the final selection.
        // It is passed as a bare pointer; the scene stays the owner.
        selection.setActiveTool(tool.get());
        if (kind != centreResize)
            tool->setActive(true); // recomputes the group box
    }
    // Runs before the members and the base go, so the inherited selection lets go of the tool
    // while the tool still exists.
    ~PlacementScene() override { selection.setActiveTool(nullptr); }

    // Declared ahead of the tool, whose callback points here: members die in reverse order, so the
    // tool goes first.
    PlacementList placements;
    std::unique_ptr<SxPlacementTool> tool;
};

// The crop panel of a 600 x 600 window (side 400) on a painting-like photo.
class CropScene : public juce::Component
{
public:
    enum State
    {
        custom,
        square,
        midDrag,
        applyPressed
    };

    CropScene(int photoWidth, int photoHeight, State state)
    {
        setSize(400, 400);
        photo = std::make_unique<SxImageRgbaBytes>(snapshots::paintingBackdrop(photoWidth, photoHeight));
        // The panel gets bare pointers to the owner and the photo. Both are declared before it in
        // this class and so outlive it.
        panel.owner = &owner;
        panel.sourceImage = photo.get();
        panel.setBounds(0, 0, 400, 400);
        addAndMakeVisible(panel);
        panel.buildControls();
        // Only custom skips this step; midDrag and applyPressed start from the square crop too.
        if (state != custom)
        {
            panel.restoreState({0, 0, 1, 1}, 1);
            panel.modeBar->setSelectedIndex(1);
            panel.segmentChanged(1, nullptr);
        }
        if (state == midDrag)
        {
            auto& inside = *panel.inside;
            // A copy, so the drag target is measured from the corner where the press landed even
            // if the press alters cropRect.
            const auto r = inside.cropRect;
            inside.mouseDown(eventOn(inside, r.right, r.bottom));
            // Pulls the corner 60 pixels left and 40 up. No release follows, so the panel is
            // pictured with the drag in progress.
            inside.mouseDrag(eventOn(inside, r.right - 60, r.bottom - 40));
        }
        // Setting the state gives the pressed look without triggering a click.
        if (state == applyPressed)
            panel.applyButton->setState(juce::Button::buttonDown);
    }

    struct : SxControlChangedCallback
    {
    } owner;
    std::unique_ptr<SxImageRgbaBytes> photo;
    CropController panel;
};

// A handwritten-looking loop of strokes in the 700 x 250 pad's pixels.
std::vector<SxStrokePointList> signatureStrokes()
{
    std::vector<SxStrokePointList> strokes(2);
    for (int i = 0; i <= 120; ++i)
    {
        const float t = (float)i / 120.0f;
        // x runs from 120 to 500, while a swing of up to 30 either way now and then turns the line
        // back on itself. The height of the wave falls from 50 at t = 0 to 25 at t = 1.
        strokes[0].push_back({120.0f + 380.0f * t + 30.0f * std::sin(t * 25.0f),
                              140.0f - 50.0f * std::sin(t * 12.0f) * (1.0f - t * 0.5f)});
    }
    for (int i = 0; i <= 40; ++i)
    {
        const float t = (float)i / 40.0f;
        strokes[1].push_back({150.0f + 420.0f * t, 190.0f + 8.0f * std::sin(t * 6.0f)});
    }
    return strokes;
}

class PadScene : public juce::Component
{
public:
    explicit PadScene(bool withStrokes)
    {
        setSize(880, 460);
        mask.fill(255);
        std::vector<SxStrokePointList> strokes;
        if (withStrokes)
        {
            // Drawn with the pen on a pad of the editor's size, as a user would.
            SxDrawOnCanvasComponent painter("painter", nullptr);
            // The mask is 1400 by 500, exactly twice this pad in each direction.
            painter.setBounds(0, 0, 700, 250);
            painter.setMaskImage(&mask);
            for (const auto& path : signatureStrokes())
            {
                // Each path needs at least one point, as front() is read here. That point is sent
                // twice, first as the press and then as the first drag.
                painter.mouseDown(eventOn(painter, path.front().x, path.front().y));
                for (const auto& p : path)
                    painter.mouseDrag(eventOn(painter, p.x, p.y));
            }
            // Copied out because the painter ends with this block, while the dialog is opened
            // after it.
            strokes = painter.strokes;
            painter.redrawStrokes();
        }
        dialog.parentOverride = this;
        dialog.showDialog(strokes, &mask, "Signature Editor");
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(53, 53, 53)); }

    SxImageAlphaByte mask{1400, 500};
    SxDrawCanvasDialogComponent dialog{"drawDialog", nullptr};
};

std::unique_ptr<juce::Component> padWithoutMask()
{
    // No setMaskImage call is made, which is the state being pictured. The 350 by 125 size is half
    // the editor's pad each way.
    auto* pad = new SxDrawOnCanvasComponent("signaturePreview", nullptr);
    pad->drawingEnabled = false;
    return onBackdrop(juce::Colour(53, 53, 53), pad, 350, 125, 8);
}

const SnapshotRegistration placementSnapshotsRegistration([](std::vector<WidgetSnapshot>& list) {
    using K = PlacementScene::Kind;
    const std::pair<const char*, K> placements[] = {
        {"placement-rotated-close-alone", K::closeAlone}, {"placement-rotated-three-buttons", K::threeButtons},
        {"placement-group-members", K::group},           {"placement-marquee", K::marquee},
        {"placement-hover-outline", K::hover},           {"placement-centre-resize", K::centreResize}};
    // The init-capture copies kind, since before C++20 a lambda cannot capture a structured
    // binding by its plain name, and the loop variable does not outlast its pass.
    for (const auto& [name, kind] : placements)
        list.push_back({"tools", name, [kind = kind] { return std::make_unique<PlacementScene>(kind); }});
    list.push_back({"tools", "crop-custom-wide", [] { return std::make_unique<CropScene>(600, 300, CropScene::custom); }});
    list.push_back({"tools", "crop-square-wide", [] { return std::make_unique<CropScene>(600, 300, CropScene::square); }});
    list.push_back({"tools", "crop-square-tall", [] { return std::make_unique<CropScene>(300, 450, CropScene::square); }});
    list.push_back({"tools", "crop-mid-drag", [] { return std::make_unique<CropScene>(600, 400, CropScene::midDrag); }});
    list.push_back(
        {"tools", "crop-apply-pressed", [] { return std::make_unique<CropScene>(600, 400, CropScene::applyPressed); }});
    list.push_back({"tools", "pad-dialog-empty", [] { return std::make_unique<PadScene>(false); }});
    list.push_back({"tools", "pad-dialog-strokes", [] { return std::make_unique<PadScene>(true); }});
    list.push_back({"tools", "pad-red-before-mask", [] { return padWithoutMask(); }});
});
} // namespace
