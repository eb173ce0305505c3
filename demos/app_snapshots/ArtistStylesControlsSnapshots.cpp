// The Adjust pages of the Abstract and Artist Brushes styles as the panel
// shows them (256 wide on the panel grey): Alla Prima's page with Abstract's
// "Spill" slider at its foot (abstract-adjust) and with the Artist Brushes'
// row of three large-brush sliders (artistbrushes-adjust).
#include "demos/app_snapshots/AppSnapshots.h"
#include "layers/AbstractVelumbraEffect.h"
#include "layers/ArtistBrushesEffect.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxMainTabComponent.h"

namespace
{
class ArtistPanelGrey : public SxColorComponent
{
public:
    ArtistPanelGrey(int width, int height)
    {
        setSize(width, height);
        setColor(SxRgbaPixel::fromArgb(255, 53, 53, 53));
    }
};

// Fixed values, so that the pages look the same on every run.
void settleArtistStyle(VelumbraEffect& effect)
{
    effect.opacity = 1.0f;
    effect.brushSize = 0.35f;
    effect.brushThickness = 0.8f;
    effect.spill = 0.4f;
    effect.seed = 37.0f;
    effect.brushStyle = 3;
    effect.canvasDepth = 0.45f;
    effect.saturation = 0.2f;
    effect.strokeColorShift = 0.1f;
    effect.bristleStyle = 1;
    effect.bristleStrength = 0.6f;
    effect.bristleDepth = 0.5f;
    effect.overlayStrength = 0.3f;
    VelumbraEffect::canvasStrengthLinked = VelumbraEffect::colorEnhanceLinked =
        VelumbraEffect::artisticFinishLinked = false;
}

int writeStylePage(VelumbraEffect& effect, const juce::File& folder, const juce::String& name)
{
    effect.buildControls();
    settleArtistStyle(effect);
    effect.refreshControls();
    SxMainTabComponent& page = *effect.getTabPages().front();
    page.setBounds(0, 0, 256, 2000);
    page.layoutRows();
    const int height = page.controller->totalHeight + 12;
    ArtistPanelGrey panel(256, height);
    panel.addAndMakeVisible(page);
    page.setBounds(0, 0, 256, height);
    page.layoutRows();
    const int failed = writeAppSnapshot(panel, folder, name);
    panel.removeChildComponent(&page);
    effect.destroyControls();
    return failed;
}

int writeAbstractPage(const juce::File& folder, int)
{
    AbstractVelumbraEffect effect;
    effect.spillAmount = 0.25f;
    return writeStylePage(effect, folder, "abstract-adjust");
}

int writeArtistBrushesPage(const juce::File& folder, int)
{
    ArtistBrushesEffect effect;
    effect.largeBrushSize = 0.5f;
    effect.largeBrushFill = 0.7f;
    effect.largeBrushBlend = 0.2f;
    return writeStylePage(effect, folder, "artistbrushes-adjust");
}

const AppSnapshotRegistration abstractPage("abstract-adjust", writeAbstractPage);
const AppSnapshotRegistration artistBrushesPage("artistbrushes-adjust", writeArtistBrushesPage);
} // namespace
