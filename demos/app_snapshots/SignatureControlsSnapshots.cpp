// The signature's and Background Paint's controls as the panel shows them:
// the signature's "Adjust" page with the Type panel (signature-type-page)
// and the Paint panel with a drawing in its preview (signature-paint-page),
// the Type page as the control panel shows a newly chosen layer
// (signature-page-shown), its placement tool's option row
// (signature-tools), and Background Paint's
// page without the stroke-conform slider (background-paint-page).
#include <cmath>

#include "demos/app_snapshots/AppSnapshots.h"
#include "demos/app_snapshots/SnapshotLayerHosts.h"
#include "layers/LayerCallback.h"
#include "layers/SmudgeEffect.h"
#include "layers/VelumbraSignatureLayer.h"
#include "tools/SxCenterResizePlacementTool.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxMainTabController.h"

namespace
{
std::vector<SxStrokePointList> snapshotSignatureStrokes()
{
    std::vector<SxStrokePointList> strokes(2);
    for (int i = 0; i <= 80; ++i)
    {
        const float t = (float) i / 80.0f;
        strokes[0].push_back(SxStrokePoint(60.0f + 420.0f * t, 150.0f - 90.0f * std::abs(std::sin(t * 9.0f))));
        strokes[1].push_back(SxStrokePoint(80.0f + 560.0f * t, 215.0f - 8.0f * std::sin(t * 3.1f)));
    }
    return strokes;
}

int writeSignaturePages(const juce::File& folder, int)
{
    int failed = 0;
    for (int style : {0, 1})
    {
        VelumbraSignatureLayer layer;
        layer.sigStyle = style;
        layer.text = "J. Velumbra";
        layer.currentSelectedFont = VelumbraSignatureLayer::findFontId("Dancing Script");
        layer.alignmentMode = 1;
        layer.brushSize = 0.2f;
        layer.brushThickness = 0.6f;
        layer.sigColor = SxRgbaPixel{255, 180, 40, 30};
        layer.sigColorStrength = 0.9f;
        layer.signatureStrokes = snapshotSignatureStrokes();
        layer.buildControls();
        layer.refreshControls();
        failed += writeLayerPageSnapshot(layer, folder,
                                         style == 0 ? "signature-type-page" : "signature-paint-page");
        layer.destroyControls();
    }
    VelumbraSignatureLayer::deleteSharedFontCombo();
    return failed;
}

// The Type page as the control panel shows a newly chosen layer: the page
// built, then handed to the panel's page stack, selected and given its tool
// row, with nothing laying it out by hand (signature-page-shown).
int writeSignatureShownPage(const juce::File& folder, int)
{
    VelumbraSignatureLayer layer;
    layer.text = "J. Velumbra";
    layer.currentSelectedFont = VelumbraSignatureLayer::findFontId("Dancing Script");
    layer.alignmentMode = 0;
    SnapshotGreyArea panel(256, 470, 53);
    SxMainTabController pages;
    panel.addAndMakeVisible(pages);
    pages.setBounds(0, 0, 256, 470);
    layer.buildControls();
    for (SxMainTabComponent* page : layer.getTabPages())
        pages.addPage(page);
    pages.buildTabs();
    pages.selectPage(0, false);
    layer.buildToolButtons();
    // Let the page's rows settle.
    pumpUntil([] { return false; }, 700);
    const int failed = writeAppSnapshot(panel, folder, "signature-page-shown");
    pages.removeAllPages();
    layer.destroyControls();
    VelumbraSignatureLayer::deleteSharedFontCombo();
    return failed;
}

int writeSignatureTools(const juce::File& folder, int)
{
    VelumbraSignatureLayer layer;
    juce::Component* row = layer.buildToolButtons();
    SnapshotGreyArea area(200, 30, 66);
    area.addAndMakeVisible(layer.placementTool);
    layer.placementTool->setTopLeftPosition(8, 2);
    if (row != nullptr)
    {
        area.addAndMakeVisible(row);
        row->setBounds(70, 0, 120, 30);
    }
    const int failed = writeAppSnapshot(area, folder, "signature-tools");
    area.removeAllChildren();
    layer.destroyControls();
    return failed;
}

int writeBackgroundPaintPage(const juce::File& folder, int)
{
    SmudgeEffect effect;
    effect.brushSize = 0.35f;
    effect.brushThickness = 0.8f;
    effect.seed = 37.0f;
    effect.buildControls();
    effect.refreshControls();
    const int failed = writeLayerPageSnapshot(effect, folder, "background-paint-page");
    effect.destroyControls();
    return failed;
}

const AppSnapshotRegistration signaturePages("signature-pages", writeSignaturePages);
const AppSnapshotRegistration signatureShownPage("signature-page-shown", writeSignatureShownPage);
const AppSnapshotRegistration signatureTools("signature-tools", writeSignatureTools);
const AppSnapshotRegistration backgroundPaintPage("background-paint-page", writeBackgroundPaintPage);
} // namespace
