// The light tool over the sample painting, driven through the real view:
// three bulbs, the selected one lit with its buttons, in the normal and the
// large pictures (tools-light-bulbs, tools-light-bulbs-large); the light
// editor opened with the edit button, full and with only the light row
// (tools-light-editor, tools-light-editor-compact); and the relief of the
// painting lit by the shading before and after a bulb is dragged from the
// upper left to the lower right (tools-light-relief: the lit side turns with
// the bulb).
#include "app/GenericAppDocument.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "extras/tools/SxLightTool.h"
#include "filters/SxReliefLight.h"
#include "image/SxBoxBlur.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMaterial.h"
#include "image/SxShading.h"
#include "widgets/SxCallOutBox.h"

namespace
{
struct IgnoredLightReports : SxLightToolCallback
{
    void lightChanged(SxLight*) override {}
    void lightSelected(SxLight*) override {}
};

void clickAt(GenericAppDocument& view, juce::Point<float> p)
{
    view.mouseDown(snapshotViewEvent(view, p, p));
    view.mouseUp(snapshotViewEvent(view, p, p));
}

juce::Point<float> toPoint(const SxStrokePoint& p)
{
    return {p.x, p.y};
}

// The painting's grey, smoothed, as the height of an embossed print.
SxFloatPlane reliefHeights(const SxImageRgbaBytes& image)
{
    SxFloatPlane plane(image.getWidth(), image.getHeight());
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixel(x, y);
            plane.setValue(x, y, (float)(p.red + p.green + p.blue) / (3.0f * 255.0f));
        }
    boxBlurFloatPlane(&plane, &plane, 2.0f);
    return plane;
}

// The painting lit by the shading, shown where the view shows the image,
// with the tool's bulbs over it.
juce::Image litView(GenericAppDocument& view, SxLightTool& tool, SxShading& shading, const SxImageRgbaBytes& painting,
                    const SxFloatPlane& heights)
{
    SxImageRgbaBytes lit(painting);
    SxMaterial material;
    material.prepare(nullptr, false);
    material.environmentMix = 0.0f;
    shading.reliefStrength = 2.0f;
    shading.prepare(lit, material, true);
    illuminateRelief(shading, painting, lit, nullptr, heights, material, 1.0f, nullptr);

    juce::Image out(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    juce::Graphics g(out);
    g.fillAll(juce::Colour(40, 40, 40));
    const auto area = view.imageToViewRect(view.getImageBounds());
    g.drawImage(lit.toImage(), {area.left, area.top, area.right - area.left + 1.0f, area.bottom - area.top + 1.0f});
    tool.paintCanvasOverlay(g, area);
    return out;
}

int writeLightToolScenes(const juce::File& folder, int seed)
{
    auto component = makePaintedSnapshotComponent(folder, seed);
    if (component == nullptr)
        return 1;
    GenericAppDocument& view = *component->getDocumentViewComponent();
    int failed = 0;

    SxShading shading;
    shading.clearLights();
    for (const auto& [azimuth, elevation] : {std::pair{-0.375f, 0.5f}, {0.1f, 0.35f}, {0.6f, 0.7f}})
        shading.lights.push_back(std::make_unique<SxLight>(azimuth, elevation, SxRgbaPixel{127, 255, 255, 255}));
    shading.lights[0]->selected = true;
    IgnoredLightReports reports;
    SxLightTool tool("lightTool", {}, {}, {}, &reports, &shading);
    component->setActiveTool(&tool);
    view.repaint();
    failed += writeAppSnapshot(*component, folder, "tools-light-bulbs");
    tool.largeBulbImages = true;
    failed += writeAppSnapshot(*component, folder, "tools-light-bulbs-large");
    tool.largeBulbImages = false;

    // The edit button of the selected bulb, pressed and released.
    for (const auto& [compact, name] : {std::pair{false, "tools-light-editor"}, {true, "tools-light-editor-compact"}})
    {
        tool.showShadowControls = !compact;
        const auto edit = tool.getButtonRect(tool.getLightHandlePoint(shading.getLight(0)), 1);
        clickAt(view, {(edit.left + edit.right) / 2.0f, (edit.top + edit.bottom) / 2.0f});
        failed += writeAppSnapshot(*component, folder, name);
        if (auto* box = tool.getEditorBox())
            box->dismiss();
    }
    tool.showShadowControls = true;

    // The relief before and after dragging the selected bulb (upper left) to
    // the lower right of the image.
    const SxImageRgbaBytes* working = component->getWorkingImage();
    if (working != nullptr)
    {
        shading.lights.resize(1);
        const SxImageRgbaBytes painting(*working);
        const SxFloatPlane heights = reliefHeights(painting);
        const auto before = litView(view, tool, shading, painting, heights);
        const auto from = toPoint(tool.getLightHandlePoint(shading.getLight(0)));
        const auto area = view.imageToViewRect(view.getImageBounds());
        const juce::Point<float> to(area.left + (area.right - area.left) * 0.85f,
                                    area.top + (area.bottom - area.top) * 0.8f);
        view.mouseDown(snapshotViewEvent(view, from, from));
        for (int i = 1; i <= 10; ++i)
            view.mouseDrag(snapshotViewEvent(view, from + (to - from) * (float)i / 10.0f, from));
        view.mouseUp(snapshotViewEvent(view, to, from));
        const auto after = litView(view, tool, shading, painting, heights);

        // Before on the left, after on the right.
        struct Pair : juce::Component
        {
            void paint(juce::Graphics& g) override
            {
                g.drawImageAt(left, 0, 0);
                g.drawImageAt(right, left.getWidth() + 8, 0);
            }
            juce::Image left, right;
        } pair;
        pair.left = before;
        pair.right = after;
        pair.setSize(before.getWidth() * 2 + 8, before.getHeight());
        failed += writeAppSnapshot(pair, folder, "tools-light-relief");
    }
    else
    {
        ++failed;
    }

    component->setActiveTool(nullptr);
    component->shutdownComponent();
    component.reset();
    return failed;
}

const AppSnapshotRegistration lightToolScenes("light-tool", writeLightToolScenes);
} // namespace
