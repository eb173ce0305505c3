// The segment and crease tools over the sample painting, driven through the
// real view: three segments with one selected (tools-segments) and one being
// drawn (tools-segments-creating); three creases with the selected one's
// buttons (tools-creases); the same creases rendered as a crease relief and
// lit (tools-creases-rendered); the crease editor opened by its button, full
// (tools-crease-editor) and compact (tools-crease-editor-compact).
#include "app/GenericAppDocument.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "extras/tools/SxCreaseTool.h"
#include "extras/tools/SxSegmentTool.h"
#include "filters/SxReliefLight.h"
#include "foundation/SxSmartPtr.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMaterial.h"
#include "image/SxShading.h"
#include "widgets/SxCallOutBox.h"

namespace
{
struct SceneSegments : SxSegmentToolCallback
{
    std::vector<SxSegment>& getSegments() override { return segments; }
    void segmentsChanged(int) override {}
    void segmentSelected(int) override {}
    std::vector<SxSegment> segments;
};

struct SceneCreases : SxCreaseToolCallback
{
    std::vector<SxSegment>& getSegments() override { return segments; }
    std::vector<SxCreaseData>& getCreases() override { return creases; }
    SxCreaseData newCrease() override
    {
        SxCreaseData record;
        record.mCreaseType = 1;
        record.mWidth = 0.04f;
        record.mDepth = 0.6f;
        record.mWayup = (int)creases.size() % 2;
        record.mSeed = (int)creases.size() + 3;
        return record;
    }
    void creaseChanged(int) override {}
    void segmentSelected(int) override {}
    std::vector<SxSegment> segments;
    std::vector<SxCreaseData> creases;
};

// Three lines as fractions of the image: across the light sky, across the
// dark foliage, and from one into the other.
constexpr float lines[3][4] = {{0.12f, 0.14f, 0.62f, 0.26f}, {0.18f, 0.80f, 0.58f, 0.66f}, {0.70f, 0.20f, 0.84f, 0.78f}};

juce::Point<float> viewPointAt(GenericAppDocument& view, float fx, float fy)
{
    const auto p = view.imageToViewPoint(SxStrokePoint((float)view.getImageWidth() * fx,
                                                       (float)view.getImageHeight() * fy));
    return {std::round(p.x), std::round(p.y)};
}

// A drag from a to b through the view in 12 steps, released unless asked.
void dragThroughView(GenericAppDocument& view, juce::Point<float> a, juce::Point<float> b, bool releaseAtEnd = true)
{
    view.mouseDown(snapshotViewEvent(view, a, a));
    for (int i = 1; i <= 12; ++i)
        view.mouseDrag(snapshotViewEvent(view, a + (b - a) * ((float)i / 12.0f), a));
    if (releaseAtEnd)
        view.mouseUp(snapshotViewEvent(view, b, a));
}

void clickThroughView(GenericAppDocument& view, juce::Point<float> p)
{
    view.mouseDown(snapshotViewEvent(view, p, p));
    view.mouseUp(snapshotViewEvent(view, p, p));
}

// Draws the three lines with the current tool.
void drawLines(GenericAppDocument& view)
{
    for (const auto& l : lines)
        dragThroughView(view, viewPointAt(view, l[0], l[1]), viewPointAt(view, l[2], l[3]));
}

juce::Point<float> midpointOf(GenericAppDocument& view, const SxSegment& s)
{
    const auto m = view.imageToViewPoint(s.mPt1.getMidPoint(s.mPt2));
    return {std::round(m.x), std::round(m.y)};
}

// The shown painting with the creases' relief lit from the upper left.
SxHeld<SxImageRgbaBytes> litCreases(const SxImageRgbaBytes& shown, const SceneCreases& creases)
{
    SxHeld<SxImageRgbaBytes> lit(shown.clone());
    SxFloatPlane plane(shown.getWidth(), shown.getHeight());
    renderPaperCreases(plane, nullptr, creases.segments, creases.creases, nullptr);
    SxShading shading;
    SxLight& light = *shading.lights[0];
    light.azimuth = 0.375f;
    light.elevation = 0.45f;
    light.lightColor = SxRgbaPixel::fromArgb(255, 255, 255, 255);
    shading.ambientLight = SxRgbaPixel::fromArgb(255, 95, 95, 95);
    shading.reliefStrength = 0.3f;
    SxMaterial material;
    material.prepare(nullptr, false);
    material.environmentMix = 0.0f;
    material.specularWeight = 0.05f;
    shading.prepare(*lit, material, true);
    illuminateRelief(shading, shown, *lit, nullptr, plane, material, 1.0f, nullptr);
    return lit;
}

int writeSegmentCreaseScenes(const juce::File& folder, int seed)
{
    auto component = makePaintedSnapshotComponent(folder, seed);
    if (component == nullptr)
        return 1;
    GenericAppDocument& view = *component->getDocumentViewComponent();
    int failed = 0;

    SceneSegments segments;
    SxSegmentTool segmentTool("segmentTool", {}, {}, {}, &segments);
    component->setActiveTool(&segmentTool);
    drawLines(view);
    // Select the middle one by its body.
    clickThroughView(view, midpointOf(view, segments.segments[1]) + juce::Point<float>(30.0f, 0.0f));
    failed += writeAppSnapshot(*component, folder, "tools-segments");
    dragThroughView(view, viewPointAt(view, 0.30f, 0.45f), viewPointAt(view, 0.52f, 0.52f), false);
    failed += writeAppSnapshot(*component, folder, "tools-segments-creating");
    view.mouseUp(snapshotViewEvent(view, viewPointAt(view, 0.52f, 0.52f), viewPointAt(view, 0.30f, 0.45f)));

    SceneCreases creases;
    SxCreaseTool creaseTool("creaseTool", {}, {}, {}, &creases);
    component->setActiveTool(&creaseTool);
    drawLines(view);
    failed += writeAppSnapshot(*component, folder, "tools-creases");

    component->setActiveTool(nullptr);
    if (auto* shown = view.getShownImage())
    {
        // The lines were drawn in the shown image's pixels.
        auto lit = litCreases(*shown, creases);
        view.setOverlayImage(lit.get());
        failed += writeAppSnapshot(*component, folder, "tools-creases-rendered");
        view.setOverlayImage(nullptr);
    }

    component->setActiveTool(&creaseTool);
    creaseTool.setSelectedIndex(1);
    const auto m = midpointOf(view, creases.segments[1]);
    clickThroughView(view, m + juce::Point<float>(-25.0f, -12.0f));
    failed += writeAppSnapshot(*component, folder, "tools-crease-editor");
    if (creaseTool.editor.box != nullptr)
        creaseTool.editor.box->dismiss();

    // A host panel under 150 pixels gets the compact layout; here it is shown
    // in the tool's own call-out.
    creaseTool.editor.createContent(300, 95, 0, 15);
    creaseTool.buildCreaseEditor(1);
    const auto a = SxToolCallOutEditor::viewPointInMainComponent(&view, SxStrokePoint(m.x, m.y));
    creaseTool.editor.show(SxCreaseTool::editorBoxName, {a.x - 1, a.y + 20, 5, 5}, &creaseTool);
    failed += writeAppSnapshot(*component, folder, "tools-crease-editor-compact");
    if (creaseTool.editor.box != nullptr)
        creaseTool.editor.box->dismiss();

    component->setActiveTool(nullptr);
    component->shutdownComponent();
    component.reset();
    return failed;
}

const AppSnapshotRegistration segmentCreaseScenes("segment-crease-tools", writeSegmentCreaseScenes);
} // namespace
