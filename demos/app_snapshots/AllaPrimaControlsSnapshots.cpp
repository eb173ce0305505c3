// Alla Prima's controls as the panel and the tool strip show them: the
// "Adjust" page (256 wide on the panel grey) with every setting unlinked and
// with the three shared settings linked (allaprima-adjust-unlinked /
// -linked), its tab (allaprima-adjust-tab), the tool strip with each tool
// current and its option row beside it (allaprima-tools-brushOnTool /
// -brushOffTool / -ellipseTool, the ellipse row with two ellipses), and the
// brush-style list slid open over the panel (allaprima-brush-style-open).
#include <memory>

#include "demos/app_snapshots/AppSnapshots.h"
#include "demos/app_snapshots/SnapshotLayerHosts.h"
#include "demos/app_snapshots/VelumbraEffectSnapshotValues.h"
#include "demos/snapshots/SnapshotToolkitHost.h"
#include "layers/LayerCallback.h"
#include "layers/VelumbraEffect.h"
#include "tools/SxPanTool.h"
#include "tools/SxToolHost.h"
#include "tools/SxToolTabController.h"
#include "widgets/ColorComponent.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabelImageList.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxTabSegmentController.h"

namespace
{
// Fixed settings, so that the page shows the same values on every run.
void settle(VelumbraEffect& effect, bool linked)
{
    settleVelumbraEffectForSnapshot(effect);
    effect.overlayTextureFileName = "Artistic_04";
    if (linked)
    {
        effect.buttonClicked(effect.canvasStrengthLinkButton);
        effect.buttonClicked(effect.colorEnhanceLinkButton);
        effect.buttonClicked(effect.artisticFinishLinkButton);
    }
    effect.refreshControls();
}

int writeAdjustPages(const juce::File& folder, int)
{
    int failed = 0;
    for (bool linked : {false, true})
    {
        VelumbraEffect effect;
        effect.buildControls();
        settle(effect, linked);
        failed += writeLayerPageSnapshot(effect, folder,
                                         linked ? "allaprima-adjust-linked" : "allaprima-adjust-unlinked");
        effect.destroyControls();
    }
    VelumbraEffect::canvasStrengthLinked = VelumbraEffect::colorEnhanceLinked =
        VelumbraEffect::artisticFinishLinked = false;
    return failed;
}

int writeAdjustTab(const juce::File& folder, int)
{
    VelumbraEffect effect;
    effect.buildControls();
    SxMainTabComponent& page = *effect.getTabPages().front();
    SnapshotGreyArea bar(256, 30, 77);
    auto* tabs = new SxTabSegmentController();
    tabs->centred = false;
    bar.addAndMakeVisible(tabs);
    tabs->setBounds("62, 0, left + parent.width - 62, 30");
    tabs->addTabButton(page.handOverTabButton());
    // A second page's home tab, so that the bar shows.
    SxMainTabComponent other(false, false);
    tabs->addTabButton(other.handOverTabButton());
    tabs->buildTabBar();
    int failed = 0;
    for (int selected : {0, 1})
    {
        tabs->selectTab(selected, false, false);
        failed += writeAppSnapshot(bar, folder, "allaprima-adjust-tab-" + juce::String(selected == 0 ? "on" : "off"));
    }
    delete tabs;
    effect.destroyControls();
    return failed;
}

int writeToolRows(const juce::File& folder, int)
{
    int failed = 0;
    VelumbraEffect effect;
    SnapshotStripHost host(effect);
    effect.callback = &host;
    VelumbraEffect::brushOnToolWasActive = true;
    VelumbraEffect::brushOffToolWasActive = VelumbraEffect::ellipseToolWasActive = false;
    effect.buildControls();
    effect.buildToolButtons();

    // The ellipse row with two ellipses.
    const auto addEllipses = [&effect](const juce::String& name) {
        if (name == "ellipseTool")
            for (int i = 0; i < 2; ++i)
                effect.buttonClicked(effect.addEllipseButton);
    };
    failed += writeToolRowSnapshots(effect, host, folder, "allaprima-tools-",
                                    {"brushOnTool", "brushOffTool", "ellipseTool"}, addEllipses);
    effect.destroyControls();
    effect.callback = nullptr;
    return failed;
}

int writeOpenList(const juce::File& folder, int)
{
    SnapshotGreyArea main(1024, 640, 120);
    SnapshotToolkitHost toolkit(main, nullptr);
    SnapshotGreyArea& panel = *new SnapshotGreyArea(256, 640 - 33, 53);
    main.addAndMakeVisible(toolkit.panelArea);
    toolkit.panelArea.setBounds(1024 - 256, 33, 256, 640 - 33);
    toolkit.panelArea.addAndMakeVisible(panel);

    VelumbraEffect effect;
    effect.buildControls();
    settle(effect, false);
    SxMainTabComponent& page = *effect.getTabPages().front();
    panel.addAndMakeVisible(page);
    page.setBounds(0, 0, 256, panel.getHeight());
    page.layoutRows();

    GenericImageList& list = *effect.brushStyleList->imageList;
    list.buttonClicked(list.openerButton);
    pumpUntil([] { return false; }, 700);
    const int failed = writeAppSnapshot(main, folder, "allaprima-brush-style-open");
    list.closeList();
    pumpUntil([] { return false; }, 700);
    panel.removeChildComponent(&page);
    effect.destroyControls();
    delete &panel;
    return failed;
}

const AppSnapshotRegistration adjustPages("allaprima-adjust-pages", writeAdjustPages);
const AppSnapshotRegistration adjustTab("allaprima-adjust-tab", writeAdjustTab);
const AppSnapshotRegistration toolRows("allaprima-tools", writeToolRows);
const AppSnapshotRegistration openList("allaprima-brush-style-open", writeOpenList);
} // namespace
