// Saving a 12-megapixel picture as JPEG, PNG and TIFF, as the paint command
// saves its painting (the encoders and the file write). The picture is the
// 12-megapixel sample photo, painted once with the stack a new photo gets.
// Wall time per save; counter: the file's size in MiB.
#include "PaintingBenchmarkSupport.h"

#include "app/SxPhotoSaving.h"

using namespace paintingBenchmarks;

namespace
{
const SxImageRgbaBytes& paintingToSave()
{
    static const ImagePtr painting = [] {
        startUp();
        const ImagePtr photo = makeBenchmarkPhoto(12.0);
        auto document = makeDocument(*photo);
        return ImagePtr(document->renderFullResolution(false));
    }();
    return *painting;
}

void savePainting(benchmark::State& state, const char* extension)
{
    const SxImageRgbaBytes& painting = paintingToSave();
    const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                .getNonexistentChildFile("velumbra-save-benchmark", extension);
    for (auto _ : state)
        if (savePhotoFile(painting, file, {}) != SxPhotoSaveResult::saved)
            state.SkipWithError("the picture could not be saved");
    state.counters["file_MiB"] = (double) file.getSize() / (1024.0 * 1024.0);
    state.counters["width"] = painting.getWidth();
    state.counters["height"] = painting.getHeight();
    file.deleteFile();
}
} // namespace

BENCHMARK_CAPTURE(savePainting, jpeg, ".jpg")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(savePainting, png, ".png")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(savePainting, tiff, ".tif")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
