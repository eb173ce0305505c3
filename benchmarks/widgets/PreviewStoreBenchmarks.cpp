// The preview-image store's reads (the keys of a 1000-row table, one
// 128 x 128 preview) and a 12-megapixel JPEG dropped on the custom image row
// until its thumbnail is painted. The store's files go to a temporary data
// folder of the run, never the user's own.
#include <benchmark/benchmark.h>
#include "benchmarks/support/BenchmarkDataFolder.h"
#include "benchmarks/support/BenchmarkGui.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#include "foundation/SxAppServices.h"
#include "foundation/SxSmartPtr.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPngEncoder.h"
#include "widgets/SxCustomImageComponent.h"
#include "widgets/SxPreviewImageStore.h"

namespace
{
// A photo-like picture: smooth colour ramps with fine grain.
juce::Image photoLike(int width, int height)
{
    juce::Image image(juce::Image::RGB, width, height, false);
    juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
    juce::Random random(20261216);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int grain = random.nextInt(24) - 12;
            pixels.setPixelColour(x, y,
                                  juce::Colour((juce::uint8)juce::jlimit(0, 255, x * 255 / width + grain),
                                               (juce::uint8)juce::jlimit(0, 255, y * 255 / height + grain),
                                               (juce::uint8)juce::jlimit(0, 255, 128 + grain)));
        }
    return image;
}

// The table "Previews" of "previews.db" with 1000 keys, each holding a
// 128 x 128 preview.
void ensureThousandRows()
{
    benchmarkDataFolder();
    static const bool filled = [] {
        const SxImageRgbaBytes preview(photoLike(128, 128));
        juce::MemoryBlock png;
        encodePng(preview, png);
        for (int i = 0; i < 1000; ++i)
            writePreviewValue(png.getData(), png.getSize(), "Preview " + juce::String(i), "Previews", "previews.db");
        return true;
    }();
    (void)filled;
}

void keysOfThousandRows(benchmark::State& state)
{
    ensureThousandRows();
    for (auto _ : state)
    {
        auto keys = getPreviewStoreKeys("Previews", "previews.db");
        if (keys.size() != 1000)
            state.SkipWithError("the table does not hold 1000 keys");
        benchmark::DoNotOptimize(keys);
    }
}
BENCHMARK(keysOfThousandRows)->Unit(benchmark::kMillisecond);

void onePreview128(benchmark::State& state)
{
    ensureThousandRows();
    for (auto _ : state)
    {
        auto image = loadPreviewImage("Preview 500", "Previews", "previews.db");
        if (image.getWidth() != 128)
            state.SkipWithError("the preview did not load");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(onePreview128)->Unit(benchmark::kMillisecond);

// Takes the picture like the canvas effect: a grey copy of it.
struct GreyCopyCallback : SxCustomImageComponentCallback
{
    void imageChosen(SxImageRgbaBytes* image, juce::File) override
    {
        if (image != nullptr)
            width = image->getWidth();
    }
    int width = 0;
};

// From the drop to the thumbnail painted on the row.
void twelveMegapixelJpegDropped(benchmark::State& state)
{
    ensureBenchmarkGui();
    const juce::File jpeg = benchmarkDataFolder().getChildFile("twelve-megapixels.jpg");
    if (!jpeg.existsAsFile())
    {
        juce::FileOutputStream out(jpeg);
        juce::JPEGImageFormat format;
        format.setQuality(0.9f);
        format.writeImageToStream(photoLike(4000, 3000), out);
    }
    juce::Component panel;
    panel.setSize(256, 60);
    auto row = std::make_unique<SxCustomImageComponent>("customImageComponent", "Custom Edge");
    panel.addAndMakeVisible(row.get());
    GreyCopyCallback callback;
    row->callbacks.push_back(&callback);
    for (auto _ : state)
    {
        row->filesDropped({jpeg.getFullPathName()}, 10, 10);
        auto shown = row->createComponentSnapshot(row->getLocalBounds());
        if (callback.width != 4000)
            state.SkipWithError("the photo did not load");
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(twelveMegapixelJpegDropped)->Unit(benchmark::kMillisecond);
} // namespace
