// Halftone, threshold, scatter, oil paint, band masks, levels, tone overlays
// and masked blends on a 12-megapixel (4000 x 3000) photo-like picture, and
// the reference oil painting of OpenCV on the same picture.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <random>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/xphoto/oilpainting.hpp>

#include "image/SxBoxBlur.h"
#include "image/SxHalftone.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxOilPaint.h"

namespace
{
// Each style operation runs on its own copy of one generated picture, so repeated runs start from
// the same pixels. The picture, its blurred grey version and the full mask are built on first use,
// kept for the whole process and only read afterwards. STYLE_BENCHMARK wraps a braced body in a
// function that hands it to timeOnCopy, where the body sees the copy as image. The OpenCV
// reference at the end converts the same picture to a cv::Mat before its loop, so both sides work
// on equal input.
constexpr int width = 4000;
constexpr int height = 3000;

// Soft colour regions with fine noise, as a photo has.
const SxImageRgbaBytes& picture()
{
    static const std::unique_ptr<SxImageRgbaBytes> image = [] {
        auto p = std::make_unique<SxImageRgbaBytes>(width, height);
        std::mt19937 random(777);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Blocks are 250 pixels wide and 200 high. The number changes by 1 (mod 7) to the
                // side and by 3 downwards, so blocks that share an edge always differ. At (500,
                // 400) it is (2 + 6) % 7 = 1, which gives base values of 70, 185 and 76 before the
                // noise.
                const int region = (x / 250 + 3 * (y / 200)) % 7;
                // The noise runs from -10 to 10. With the present constants the values stay
                // between 30 and 249, so the clamp only takes effect if those constants change; it
                // must come before the narrowing to a byte, which would wrap.
                const auto n = [&](int v) { return std::uint8_t(std::clamp(v + int(random() % 21) - 10, 0, 255)); };
                p->setPixel(SxRgbaPixel{255, n(40 + region * 30), n(200 - region * 20 + x * 40 / width),
                                        n(60 + y * 120 / height)},
                            x, y);
            }
        return p;
    }();
    return *image;
}

// Serves as the second input of the tone blends: the grey of the picture, blurred in place and
// then spread back to a colour picture, because the blends take that type.
const SxImageRgbaBytes& blurredGrey()
{
    static const std::unique_ptr<SxImageRgbaBytes> image = [] {
        SxImageAlphaByte grey(picture());
        blurAlphaContinuous(&grey, &grey, 20.0f);
        auto colour = std::make_unique<SxImageRgbaBytes>(width, height);
        colour->copyFromAlpha(&grey);
        return colour;
    }();
    return *image;
}

const SxImageAlphaByte& fullMask()
{
    static const std::unique_ptr<SxImageAlphaByte> mask = [] {
        auto m = std::make_unique<SxImageAlphaByte>(width, height);
        m->fill(255);
        return m;
    }();
    return *mask;
}

// The centre lies at (side - 1) / 2, between two pixels when side is even, and the radius is side
// / 2. For side 8 the centre is 3.5 and the squared limit 16: (0, 2) gives 14.5 and is set, (0, 1)
// gives 18.5 and is left as the constructor made it.
std::unique_ptr<SxImageAlphaByte> discMask(int side)
{
    auto mask = std::make_unique<SxImageAlphaByte>(side, side);
    const float c = float(side - 1) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if ((x - c) * (x - c) + (y - c) * (y - c) <= (c + 0.5f) * (c + 0.5f))
                mask->setValue(x, y, 255);
    return mask;
}

// Times op on a fresh copy of the picture (the copy is not timed).
void timeOnCopy(benchmark::State& state, const std::function<void(SxImageRgbaBytes&)>& op)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // The operations write into their image, so without a new copy the second iteration would
        // measure an already filtered picture.
        SxImageRgbaBytes image(picture());
        state.ResumeTiming();
        op(image);
        benchmark::DoNotOptimize(image.getData());
    }
    // Counts pixels as items, so the report shows pixels per second.
    state.SetItemsProcessed(state.iterations() * width * height);
}

// A body may hold commas only inside round brackets: the preprocessor would take the comma of "int
// a, b;" as the start of a third argument. Wall time is used so that work done on other threads
// counts as well.
#define STYLE_BENCHMARK(name, body)                                                                                    \
    void name(benchmark::State& state) { timeOnCopy(state, [&](SxImageRgbaBytes & image) body); }                    \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()

// Point and mask operations (budget 0.1 s).
STYLE_BENCHMARK(thresholdByMask12MP, {
    static const auto thresholds = discMask(8);
    thresholdByMask(&picture(), &image, thresholds.get());
});
// The mask is created inside the body, so its allocation belongs to the measured time.
STYLE_BENCHMARK(luminanceBandMask12MP, {
    SxImageAlphaByte mask(width, height);
    image.makeLuminanceBandMask(&mask, 100, 170, 40);
});
STYLE_BENCHMARK(levels12MP, { image.applyLevels(20, 235, 0.4f, 1.0f, nullptr); });
STYLE_BENCHMARK(autoLevels12MP, { image.autoLevels(1.0f, nullptr); });
STYLE_BENCHMARK(unpremultiplyReversed12MP, { image.unpremultiplyReversed(); });
STYLE_BENCHMARK(dodgeBurnGreyBlend12MP, { image.blendDodgeBurnGreyMasked(&picture(), &blurredGrey(), &fullMask(), 0.45f); });
STYLE_BENCHMARK(dodgeBurnLightnessBlend12MP, { image.blendDodgeBurnLightnessMasked(&picture(), &blurredGrey(), &fullMask()); });
STYLE_BENCHMARK(overlayGreyBlend12MP, { image.blendOverlayGreyMasked(&picture(), &blurredGrey(), &fullMask(), nullptr); });
STYLE_BENCHMARK(multiplySquaredBlend12MP, { image.blendMultiplySquaredMasked(&picture(), &blurredGrey(), &fullMask(), 1.0f, nullptr); });
STYLE_BENCHMARK(lightImageBlend12MP, { image.blendLightImage(&picture(), &blurredGrey(), 0.5f); });
// The scatter is sequential by its nature (pixels move in place, in row order).
STYLE_BENCHMARK(scatter12MP, { image.scatterPixels(4.0f, 1); });

// Halftone, samples 4 (budget 1 s).
STYLE_BENCHMARK(halftoneSamples4_12MP, { applyHalftoneScreen(&image, &picture(), 8.0f, 4, 1, 0); });

// Tone overlays (budget 1.5 s).
STYLE_BENCHMARK(toneOverlays12MP, { image.applyToneOverlays(&picture(), 1.0f, 1.0f, 1.0f); });
STYLE_BENCHMARK(highlightOverlay12MP, { image.applyHighlightOverlay(&picture(), 1.0f); });
STYLE_BENCHMARK(shadowGreyOverlay12MP, { image.applyShadowGreyOverlay(&picture(), 1.0f); });
STYLE_BENCHMARK(toneOverlaysWithBands12MP, { image.applyToneOverlaysWithBands(&picture(), 1.0f, 1.0f, 1.0f); });
STYLE_BENCHMARK(toneOverlaysSharpened12MP, { image.applyToneOverlaysSharpened(&picture(), 1.0f, 1.0f, 1.0f, 0.5f); });

// Oil paint, size 10 (budget 4 s; the split no slower than one part).
STYLE_BENCHMARK(oilPaintCircularSize10_12MP, { oilPaintCircular(&image, 10.0f); });
STYLE_BENCHMARK(oilPaintWithMaskSize10_12MP, {
    static const auto mask = discMask(64);
    oilPaintWithMask(&image, mask.get(), 10.0f);
});
// Uses the same disc side and size as the benchmark above, so that the two figures can be
// compared.
STYLE_BENCHMARK(oilPaintFilterSplitSize10_12MP, {
    static const auto mask = discMask(64);
    image.oilPaintFilter(mask.get(), 10.0f);
});

// The reference: OpenCV's oil painting over the same 11 x 11 window.
void openCvOilPaintingSize10_12MP(benchmark::State& state)
{
    // The channels are stored as red, green, blue instead of OpenCV's usual blue first; the
    // COLOR_RGB2GRAY code passed below has to match this order.
    cv::Mat rgb(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const SxRgbaPixel p = picture().getPixel(x, y);
            rgb.at<cv::Vec3b>(y, x) = cv::Vec3b(p.red, p.green, p.blue);
        }
    cv::Mat out;
    for (auto _ : state)
    {
        // The 5 is a radius: 2 * 5 + 1 gives the window of 11. A ratio of 1 leaves the grey levels
        // undivided.
        cv::xphoto::oilPainting(rgb, out, 5, 1, cv::COLOR_RGB2GRAY);
        benchmark::DoNotOptimize(out.data);
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(openCvOilPaintingSize10_12MP)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
