// Full-size renders at 12 megapixels with a filled Background Paint layer
// over the canvas (Alla Prima hidden) and with a typed signature over the
// canvas and Alla Prima; and a signature drag step to its quarter-size
// preview on the view (p95 of 200 steps as a counter).
#include "PaintingBenchmarkSupport.h"

#include <chrono>
#include <vector>

#include "layers/DocumentOverlay.h"
#include "layers/SmudgeEffect.h"
#include "layers/VelumbraSignatureLayer.h"
#include "platform/SxMallocSettings.h"
#include "tools/SxCenterResizePlacementTool.h"

using namespace paintingBenchmarks;

namespace
{
// The initialiser runs during static initialisation, ahead of the benchmarks. The comma operator
// drops the call's own result and yields true, which gives the constant its value.
[[maybe_unused]] const bool signatureMallocSet = (sxRestartWithHugePageMalloc(), true);

// Adds a signature through a local prototype and sets up the layer the document hands back, not
// the prototype, which ends with this function. Returns null if no layer of that type came back.
VelumbraSignatureLayer* addBenchmarkSignature(VelumbraPaintingDocument& document)
{
    VelumbraSignatureLayer prototype;
    auto* signature = dynamic_cast<VelumbraSignatureLayer*>(document.addLayer(&prototype, false));
    if (signature == nullptr)
        return nullptr;
    const SxImageRgbaBytes* working = document.getWorkingImage();
    signature->text = "J. Velumbra";
    signature->currentSelectedFont = VelumbraSignatureLayer::findFontId("Dancing Script");
    signature->sigColorStrength = 1.0f;
    // Both sides of the scale derive from the width, so the signature keeps its proportions
    // whatever the photo's shape. A working image of 1000 x 600 gives a scale of 340 x 120 and a
    // centre at (750, 510).
    signature->signaturePlacement.scale =
        SxStrokePoint((float) working->getWidth() * 0.34f, (float) working->getWidth() * 0.12f);
    signature->signaturePlacement.center =
        SxStrokePoint((float) working->getWidth() * 0.75f, (float) working->getHeight() * 0.85f);
    // The fields above were written directly, so the placement is updated after both are set and
    // the layer is then marked dirty by hand for the next render.
    signature->signaturePlacement.update();
    signature->markDirty();
    return signature;
}

// The argument is in megapixels: 12 gives a width of round(sqrt(18,000,000)) = 4243 and a height
// of round(4243 / 1.5) = 2829. A new document per iteration keeps caches of an earlier render out
// of the time.
void backgroundPaintFullSize(benchmark::State& state)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto((double) state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto document = makeDocument(*photo);
        // Hiding Alla Prima keeps its painting out of the picture, so the figure reflects the
        // canvas and the filled layer.
        if (VelumbraEffect* allaPrima = findAllaPrima(*document))
            allaPrima->setVisible(false);
        SmudgeEffect prototype;
        auto* background = dynamic_cast<SmudgeEffect*>(document->addLayer(&prototype, false));
        if (background != nullptr)
            background->fillBrushMask();
        // Timing is on only inside this call, which leaves it paused. The painting and the
        // document are therefore freed untimed, before ResumeTiming restores the state the loop
        // expects.
        ImagePtr painting = timeFullSizeRender(state, *document);
        painting.reset();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MiB"] = peakResidentMiB();
}

// Alla Prima stays visible here, so the time includes its painting as well as the signature; it is
// not the cost of the signature alone.
void signatureFullSize(benchmark::State& state)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto((double) state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto document = makeDocument(*photo);
        addBenchmarkSignature(*document);
        ImagePtr painting = timeFullSizeRender(state, *document);
        painting.reset();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MiB"] = peakResidentMiB();
}

// Stands for the view's overlay: keeps nothing.
struct SignatureDragOverlay : DocumentOverlayTarget
{
    // Registers itself for its own lifetime only. The empty setOverlayAlpha keeps the cost of
    // showing the preview out of the measured steps.
    SignatureDragOverlay() { setDocumentOverlayTarget(this); }
    ~SignatureDragOverlay() override { setDocumentOverlayTarget(nullptr); }
    void setOverlayAlpha(SxImageRgbaBytes*) override {}
};

void signatureDragStep(benchmark::State& state)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto(12.0);
    auto document = makeDocument(*photo);
    VelumbraSignatureLayer* signature = addBenchmarkSignature(*document);
    if (signature == nullptr)
    {
        state.SkipWithError("no signature");
        return;
    }
    signature->buildToolButtons();
    document->renderPreview();
    // Declared after the document, so it is destroyed first and the target is cleared while the
    // document still exists.
    SignatureDragOverlay overlay;
    std::vector<double> steps;
    for (auto _ : state)
    {
        const SxPlacement previous = signature->signaturePlacement;
        // Even steps move the centre 3 right and odd ones 3 left, so it is back after every pair
        // and 200 steps do not drift across the picture.
        signature->signaturePlacement.center.x += (steps.size() % 2 == 0) ? 3.0f : -3.0f;
        signature->signaturePlacement.update();
        // This clock covers placementChanged alone; the benchmark's own time also includes copying
        // and updating the placement.
        const auto start = std::chrono::steady_clock::now();
        signature->placementChanged(signature->placementTool, &signature->signaturePlacement, previous, false);
        steps.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(steps.begin(), steps.end());
    // For 200 steps the index is 199 * 0.95 = 189.05, cut to 189: the 190th smallest time. The
    // order matters, hence the sort before it.
    if (!steps.empty())
        state.counters["p95_ms"] = steps[(size_t) ((double) (steps.size() - 1) * 0.95)];
    signature->destroyControls();
}
} // namespace

BENCHMARK(backgroundPaintFullSize)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(signatureFullSize)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
// Takes no Arg because the function fixes 12 megapixels itself. The iteration count is also the
// number of samples behind p95_ms.
BENCHMARK(signatureDragStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
