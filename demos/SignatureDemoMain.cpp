// Signs the sample painting: once typed in a script face, once drawn by hand
// (strokes made here, as the drawing pad would record them), and paints a
// Background Paint layer filled over it, writing each as a PNG.
//
//   velumbra_signature_demo OUTDIR [--font NAME] [--text TEXT] [--size WxH] [--seed S]
//
// Writes OUTDIR/signature-typed.png, OUTDIR/signature-drawn.png and
// OUTDIR/background-paint.png at full size, plus the 1:1 crops
// OUTDIR/signature-typed-crop.png and OUTDIR/signature-drawn-crop.png around
// the signature. The resource pack "Tessarine.bin" must lie beside the program.
#include <cmath>
#include <cstdio>
#include <memory>

#include <juce_core/juce_core.h>

#include "app/AppStartup.h"
#include "app/SxPhotoSaving.h"
#include "app/SxSamplePhoto.h"
#include "app/VelumbraPaintingDocument.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "layers/LayerManager.h"
#include "layers/SmudgeEffect.h"
#include "layers/VelumbraSignatureLayer.h"

namespace
{
// Lets a unique_ptr give its image back through release() instead of delete, so the early returns
// in main drop their images too.
struct DemoReleaser
{
    void operator()(SxImageRgbaBytes* image) const
    {
        if (image != nullptr)
            image->release();
    }
};
using DemoImage = std::unique_ptr<SxImageRgbaBytes, DemoReleaser>;

// A flowing hand-written "Vm" with an underline, in the pad's 700 x 250 frame.
std::vector<SxStrokePointList> drawnSignature()
{
    // Builds three separate point lists, one per stroke, from formulas alone, so the signature is
    // the same on each run. Smaller y is higher up.
    std::vector<SxStrokePointList> strokes;
    SxStrokePointList v;
    for (int i = 0; i <= 60; ++i)
    {
        const float t = (float) i / 60.0f;
        const float x = 60.0f + 160.0f * t;
        // The bracket runs 0, 1, 0 as t goes 0, 0.5, 1, which takes the pen down and up again; the
        // sine adds a wobble of at most 8. At t = 0.5 the point is x = 140, y = 190 - 7.8, about
        // 182.
        const float y = 40.0f + 150.0f * (1.0f - std::abs(2.0f * t - 1.0f)) + 8.0f * std::sin(t * 9.0f);
        v.push_back(SxStrokePoint(x, y));
    }
    strokes.push_back(v);
    SxStrokePointList m;
    for (int i = 0; i <= 120; ++i)
    {
        const float t = (float) i / 120.0f;
        const float x = 230.0f + 330.0f * t;
        // The sine covers two and a half half-waves and abs() folds them upward: the pen touches
        // the base line y = 190 at t = 0, 0.4 and 0.8, peaks at y = 80 at t = 0.2 and 0.6, and
        // ends at the top.
        const float y = 190.0f - 110.0f * std::abs(std::sin(t * 3.14159265f * 2.5f));
        m.push_back(SxStrokePoint(x, y));
    }
    strokes.push_back(m);
    SxStrokePointList line;
    for (int i = 0; i <= 80; ++i)
    {
        const float t = (float) i / 80.0f;
        // A shallow bow: y is 225 at both ends and 215 in the middle.
        line.push_back(SxStrokePoint(80.0f + 560.0f * t, 225.0f - 10.0f * std::sin(t * 3.14159265f)));
    }
    strokes.push_back(line);
    return strokes;
}

// The painting's region around the signature box at full size.
DemoImage cropAround(const SxImageRgbaBytes& painting, const SxPlacement& box)
{
    // The box must already be in the painting's pixels. It gets a margin of 40 on each side and is
    // then cut to the image; if nothing is left the result is null, which save() counts as a
    // failure.
    SxFloatRect r = box.getBounds();
    r.left -= 40.0f;
    r.top -= 40.0f;
    r.right += 40.0f;
    r.bottom += 40.0f;
    r.clipTo(SxFloatRect::ofImage(painting.getWidth(), painting.getHeight()));
    if (r.isEmptyValue())
        return nullptr;
    // The cast drops the fraction and the added one makes room for it: a region 100.5 wide gets
    // 101 columns.
    const int w = (int) (r.right - r.left) + 1;
    const int h = (int) (r.bottom - r.top) + 1;
    DemoImage crop(new SxImageRgbaBytes(w, h));
    crop->copyRectFrom(&painting, r, {0.0f, 0.0f});
    return crop;
}

// Accepts a null image and reports it as not written, so a failed render or an empty crop can be
// passed straight in.
bool save(const SxImageRgbaBytes* image, const juce::File& file)
{
    const bool ok = image != nullptr && savePhotoFile(*image, file, {}, nullptr) == SxPhotoSaveResult::saved;
    std::printf("%s %s\n", ok ? "wrote" : "could not write", file.getFullPathName().toRawUTF8());
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: velumbra_signature_demo OUTDIR [--font NAME] [--text TEXT] [--size WxH] "
                             "[--seed S]\n");
        return 2;
    }
    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(argv[1]));
    juce::String fontName = "Dancing Script";
    juce::String text = "J. Velumbra";
    int width = 2400;
    int height = 1600;
    int seed = 3;
    // Options are read as name and value pairs: a last name without a value is ignored, and an
    // unknown name is skipped together with its value.
    for (int i = 2; i + 1 < argc; i += 2)
    {
        const juce::String arg(argv[i]);
        const juce::String value(argv[i + 1]);
        if (arg == "--font")
            fontName = value;
        else if (arg == "--text")
            text = value;
        else if (arg == "--seed")
            seed = value.getIntValue();
        else if (arg == "--size")
        {
            // Each side is at least 64, and a missing number reads as 0: "10x900" gives 64 x 900,
            // and "800" gives 800 x 64.
            width = std::max(64, value.upToFirstOccurrenceOf("x", false, true).getIntValue());
            height = std::max(64, value.fromFirstOccurrenceOf("x", false, true).getIntValue());
        }
    }
    out.createDirectory();

    // Locals are destroyed in reverse order, so this outlives the scratch file and the documents
    // below.
    ScopedAppStartup subsystems;
    if (getResourcePackState() != SxResourcePackState::loaded)
    {
        std::fprintf(stderr, "The resource pack is missing or damaged.\n");
        return 1;
    }
    // The documents open their photo from a file, so the sample goes through a temporary PNG,
    // which is deleted when main returns.
    const juce::TemporaryFile scratch(".png");
    {
        DemoImage photo(makeSamplePhoto(width, height, 1, 4));
        if (!save(photo.get(), scratch.getFile()))
            return 1;
    }
    const int fontId = VelumbraSignatureLayer::findFontId(fontName);
    if (fontId == 0)
        std::printf("font \"%s\" is not installed; the default face is used\n", fontName.toRawUTF8());

    int failures = 0;
    // Pass 0 makes the typed signature and pass 1 the drawn one, each in a fresh document.
    for (int drawn = 0; drawn < 2; ++drawn)
    {
        // Both generators are seeded again on each pass, so the second painting does not depend on
        // how many numbers the first one drew.
        SxSystemRandom::setSeed(seed);
        seedSharedRandom(seed);
        VelumbraPaintingDocument document;
        document.registerEffects();
        if (!document.openImage(scratch.getFile()))
            return 1;
        VelumbraSignatureLayer prototype;
        // The settings below go on the layer that addLayer() returns, not on the prototype.
        auto* signature = dynamic_cast<VelumbraSignatureLayer*>(document.addLayer(&prototype, false));
        if (signature == nullptr)
            return 1;
        const SxImageRgbaBytes* working = document.getWorkingImage();
        const float ww = (float) working->getWidth();
        const float wh = (float) working->getHeight();
        signature->sigStyle = drawn;
        signature->text = text;
        signature->currentSelectedFont = fontId;
        signature->alignmentMode = 2;
        // Alpha comes first, then red, green and blue: an opaque, nearly black brown.
        signature->sigColor = SxRgbaPixel{255, 28, 22, 18};
        signature->sigColorStrength = 1.0f;
        signature->brushSize = 0.05f;
        signature->brushThickness = 0.75f;
        if (drawn != 0)
            signature->signatureStrokes = drawnSignature();
        // Lower right, a third of the width.
        signature->signaturePlacement.scale = SxStrokePoint(ww * 0.34f, ww * 0.34f * 250.0f / 700.0f);
        // Placement is in working image pixels. For a working width of 1000 the scale is 340 by
        // about 121, which keeps the pad's 700 to 250 shape, and the centre lies at x = 760.
        signature->signaturePlacement.center = SxStrokePoint(ww * 0.76f, wh * 0.86f);
        signature->signaturePlacement.update();
        signature->markDirty();

        const juce::String name = drawn != 0 ? "signature-drawn" : "signature-typed";
        DemoImage painting(document.renderFullResolution(false));
        if (painting == nullptr)
            return 1;
        failures += save(painting.get(), out.getChildFile(name + ".png")) ? 0 : 1;
        // A copy is rescaled from the working size to the painting's size for the crop, so the
        // layer keeps its own placement in working pixels.
        SxPlacement full = signature->signaturePlacement;
        full.rescale({(float) painting->getWidth(), (float) painting->getHeight()}, {ww, wh}, 1);
        full.update();
        DemoImage crop = cropAround(*painting, full);
        failures += save(crop.get(), out.getChildFile(name + "-crop.png")) ? 0 : 1;
    }

    {
        SxSystemRandom::setSeed(seed);
        seedSharedRandom(seed);
        VelumbraPaintingDocument document;
        document.registerEffects();
        if (!document.openImage(scratch.getFile()))
            return 1;
        SmudgeEffect prototype;
        auto* background = dynamic_cast<SmudgeEffect*>(document.addLayer(&prototype, false));
        if (background == nullptr)
            return 1;
        background->fillBrushMask();
        std::printf("Background Paint: Fill pressed\n");
        DemoImage painting(document.renderFullResolution(false));
        failures += save(painting.get(), out.getChildFile("background-paint.png")) ? 0 : 1;
    }
    // Failed saves are only counted, so the remaining pictures are still attempted; a single one
    // makes the exit code 1.
    return failures == 0 ? 0 : 1;
}
