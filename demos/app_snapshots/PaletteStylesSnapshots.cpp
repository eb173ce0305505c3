// The Adjust pages of Tache and En Plein Air as the panel shows them (256
// wide on the panel grey): Tache with its Stroke Angle slider
// (tache-adjust), En Plein Air in Limited style with palette 3 and in Full
// style with the colours picked from the sample photo (pleinair-adjust-limited
// / -full).
#include "demos/app_snapshots/AppSnapshots.h"
#include "demos/app_snapshots/SnapshotLayerHosts.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "layers/GardenVelumbraEffect.h"
#include "layers/LayerCallback.h"
#include "layers/VelumbrionEffect.h"
#include "widgets/SxLabelSegmentController.h"
#include "widgets/SxMainTabComponent.h"

namespace
{
// The sample photo as the document photo.
class SamplePhotoDocument : public LayerCallback
{
public:
    explicit SamplePhotoDocument(SxImageRgbaBytes* photo) : photo(photo) {}
    SxImageRgbaBytes* getWorkingImage() override { return photo; }
    SxImageRgbaBytes* getSourceImage() override { return photo; }
    SxImageRgbaBytes* photo;
};

// Fixed settings shared by both styles, so the pages show the same values on every run.
void settleStylePage(VelumbraEffect& effect)
{
    effect.opacity = 1.0f;
    effect.brushSize = 0.7f;
    effect.brushThickness = 0.8f;
    effect.spill = 0.4f;
    effect.seed = 37.0f;
    effect.brushStyle = 8;
    effect.canvasDepth = 0.55f;
    effect.saturation = 0.2f;
    effect.strokeColorShift = 0.1f;
    effect.bristleStyle = 1;
    effect.bristleStrength = 0.6f;
    effect.bristleDepth = 0.7f;
    VelumbraEffect::canvasStrengthLinked = VelumbraEffect::colorEnhanceLinked =
        VelumbraEffect::artisticFinishLinked = false;
}

int writeStylePage(VelumbraEffect& effect, const juce::File& folder, const juce::String& name)
{
    effect.buildControls();
    effect.refreshControls();
    const int failed = writeLayerPageSnapshot(effect, folder, name);
    effect.destroyControls();
    return failed;
}

int writeTachePage(const juce::File& folder, int)
{
    VelumbrionEffect effect;
    settleStylePage(effect);
    effect.strokeAngleAdjust = -0.12f; // shown as 0.12
    return writeStylePage(effect, folder, "tache-adjust");
}

int writePleinAirPages(const juce::File& folder, int seed)
{
    int failed = 0;
    {
        GardenVelumbraEffect effect;
        settleStylePage(effect);
        effect.effectStyle = 0;
        effect.colorPalette = 3;
        effect.paletteColors = GardenVelumbraEffect::getBuiltInPalette(3);
        effect.overlayStrength = 0.5f;
        failed += writeStylePage(effect, folder, "pleinair-adjust-limited");
    }
    {
        SxHeld<SxImageRgbaBytes> photo(loadImageFile(sampleSnapshotPhoto(folder, seed)));
        SamplePhotoDocument document(photo.get());
        GardenVelumbraEffect effect;
        effect.callback = &document;
        settleStylePage(effect);
        effect.effectStyle = 1;
        effect.colorPalette = 0;
        effect.pickPaletteFromImage();
        effect.overlayStrength = 0.65f;
        failed += writeStylePage(effect, folder, "pleinair-adjust-full");
        effect.callback = nullptr;
    }
    return failed;
}

const AppSnapshotRegistration tachePage("tache-adjust", writeTachePage);
const AppSnapshotRegistration pleinAirPages("pleinair-adjust", writePleinAirPages);
} // namespace
