// Aged Paint as the panel shows it and as it paints: the Adjust page with
// Linear cracks (the direction row shown) and Angled cracks (the row
// hidden) on the panel grey (agedpaint-page-linear / -angled), and the
// cracks over the sample photo, whole and a 1:1 crop, for both styles
// (agedpaint-painting-linear / -angled, agedpaint-crop-linear / -angled).
#include <iostream>
#include <memory>

#include "demos/app_snapshots/AppSnapshots.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "layers/AgedPaint.h"
#include "widgets/SxLayoutController.h"
#include "widgets/SxMainTabComponent.h"

namespace
{
class AgedPanelGrey : public juce::Component
{
public:
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(53, 53, 53)); }
};

// An image of the painting shown as a component of its size.
class AgedPicture : public juce::Component
{
public:
    explicit AgedPicture(juce::Image shown) : image(std::move(shown)) { setSize(image.getWidth(), image.getHeight()); }
    void paint(juce::Graphics& g) override { g.drawImageAt(image, 0, 0); }
    juce::Image image;
};

void settleAgedPaint(AgedPaint& layer, int style)
{
    layer.crackStyle = style;
    layer.spacing = 0.45f;
    layer.branching = 0.55f;
    layer.irregularity = 0.5f;
    layer.alignment = 0.6f;
    layer.paintSensitivity = 0.5f;
    layer.depth = 0.6f;
    layer.variation = 0.25f;
    layer.direction = 0.35f;
    layer.shadowColor = SxRgbaPixel{255, 60, 40, 25};
    layer.shadowColorStrength = 0.6f;
    layer.opacity = 1.0f;
}

int writeAgedPages(const juce::File& folder, int)
{
    int failed = 0;
    for (int style : {0, 1})
    {
        AgedPaint layer;
        settleAgedPaint(layer, style);
        layer.buildControls();
        // Let the direction row's animation end.
        pumpUntil([] { return false; }, 700);
        SxMainTabComponent& page = *layer.getTabPages().front();
        page.controller->computeTotalHeight(true);
        const int height = page.controller->totalHeight + 12;
        AgedPanelGrey panel;
        panel.setSize(256, height);
        panel.addAndMakeVisible(page);
        page.setBounds(0, 0, 256, height);
        failed += writeAppSnapshot(panel, folder, style == 0 ? "agedpaint-page-linear" : "agedpaint-page-angled");
        panel.removeChildComponent(&page);
        layer.destroyControls();
    }
    return failed;
}

int writeAgedPaintings(const juce::File& folder, int seed)
{
    int failed = 0;
    std::unique_ptr<SxImageRgbaBytes, void (*)(SxImageRgbaBytes*)> photo(
        loadImageFile(sampleSnapshotPhoto(folder, seed)), [](SxImageRgbaBytes* image) {
            if (image != nullptr)
                image->release();
        });
    if (photo == nullptr)
    {
        std::cerr << "the sample photo could not be read\n";
        return 1;
    }
    for (int style : {0, 1})
    {
        AgedPaint layer;
        settleAgedPaint(layer, style);
        LayerRenderParams params;
        params.inputImage = photo.get();
        params.baseImage = photo.get();
        params.scale = (float) std::max(photo->getWidth(), photo->getHeight()) / 1024.0f;
        SxImageRgbaBytes* painted = layer.renderWithCache(&params);
        if (painted == nullptr)
            return failed + 1;
        const juce::Image whole = painted->toImage();
        const juce::String name = style == 0 ? "linear" : "angled";
        AgedPicture small(whole.rescaled(whole.getWidth() / 3, whole.getHeight() / 3));
        failed += writeAppSnapshot(small, folder, "agedpaint-painting-" + name);
        AgedPicture crop(whole.getClippedImage({900, 600, 500, 350}).createCopy());
        failed += writeAppSnapshot(crop, folder, "agedpaint-crop-" + name);
    }
    return failed;
}

const AppSnapshotRegistration agedPages("agedpaint-pages", writeAgedPages);
const AppSnapshotRegistration agedPaintings("agedpaint-paintings", writeAgedPaintings);
} // namespace
