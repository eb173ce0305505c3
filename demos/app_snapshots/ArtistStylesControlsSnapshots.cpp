// The Adjust pages of the Abstract and Artist Brushes styles as the panel
// shows them (256 wide on the panel grey): Alla Prima's page with Abstract's
// "Spill" slider at its foot (abstract-adjust) and with the Artist Brushes'
// row of three large-brush sliders (artistbrushes-adjust).
#include "demos/app_snapshots/AppSnapshots.h"
#include "demos/app_snapshots/SnapshotLayerHosts.h"
#include "demos/app_snapshots/VelumbraEffectSnapshotValues.h"
#include "layers/AbstractVelumbraEffect.h"
#include "layers/ArtistBrushesEffect.h"
#include "widgets/SxMainTabComponent.h"

namespace
{
int writeStylePage(VelumbraEffect& effect, const juce::File& folder, const juce::String& name)
{
    effect.buildControls();
    settleVelumbraEffectForSnapshot(effect);
    effect.refreshControls();
    // Laid out once at full height, so that the rows' height is known.
    SxMainTabComponent& page = *effect.getTabPages().front();
    page.setBounds(0, 0, 256, 2000);
    page.layoutRows();
    const int failed = writeLayerPageSnapshot(effect, folder, name);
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
