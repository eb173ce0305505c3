// The mosaic tile filter, the flood fill and the region listing on a
// 12-megapixel (4000 x 3000) picture; the fill and the listing beside
// OpenCV's flood fill and connected components.

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <memory>
#include <random>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMosaic.h"
#include "image/SxRegionFills.h"

namespace
{
constexpr int regionSide = 4000;
constexpr int regionHigh = 3000;

// Soft colour fields with grain and a few hard-edged shapes; opaque.
const SxImageRgbaBytes& regionPicture()
{
    // Built once by the lambda and then shared, so the fills and the mosaic start from the same
    // pixels.
    static const std::unique_ptr<SxImageRgbaBytes> image = []
    {
        auto p = std::make_unique<SxImageRgbaBytes>(regionSide, regionHigh);
        std::mt19937 random(3);
        for (int y = 0; y < regionHigh; ++y)
            for (int x = 0; x < regionSide; ++x)
            {
                // Grain from -3 to 3, cast to int first so that the subtraction can go below zero.
                const int grain = int(random() % 7) - 3;
                const bool disc = std::hypot(x - 2600.0, y - 1200.0) < 700.0;
                const auto byte = [](double v) { return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
                // The last channel alternates in vertical bands 400 pixels wide: 90 for x = 0 to
                // 399, 170 for 400 to 799, and so on. The disc lifts the first channel from a base
                // of 60 to 200.
                p->setPixel({255, byte((disc ? 200 : 60) + 40 * std::sin(x * 0.002) + grain),
                             byte(120 + 50 * std::cos(y * 0.003) + grain), byte((x / 400 % 2 ? 170 : 90) + grain)},
                            x, y);
            }
        return p;
    }();
    return *image;
}

// 1000 blobs of 255 (25 rows of 40 discs of a few sizes) on 0.
const SxImageAlphaByte& thousandBlobs()
{
    static const std::unique_ptr<SxImageAlphaByte> mask = []
    {
        auto m = std::make_unique<SxImageAlphaByte>(regionSide, regionHigh);
        for (int y = 0; y < regionHigh; ++y)
            for (int x = 0; x < regionSide; ++x)
            {
                // The picture is divided into cells of 100 x 120 pixels, 40 across and 25 down.
                // These are the offsets from the centre of the pixel's own cell.
                const double dx = x % 100 - 50.0, dy = y % 120 - 60.0;
                // The radius varies from 38 to 43 with the cell's column and row. It must stay
                // below 50, half the cell width, or neighbouring discs would merge and there would
                // be fewer than 1000 regions.
                const double r = 38.0 + double((x / 100 * 7 + y / 120 * 3) % 6);
                m->setValue(x, y, dx * dx + dy * dy < r * r ? 255 : 0);
            }
        return m;
    }();
    return *mask;
}

#define VELUMBRA_REGION_TIMED(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()

void mosaicTile15(benchmark::State& state)
{
    const SxImageRgbaBytes& source = regionPicture();
    SxImageRgbaBytes image(source);
    SxImageAlphaByte mask(regionSide, regionHigh);
    for (auto _ : state)
    {
        // The tiles are rendered into the image, so its pixels are restored before each pass.
        // Copying into the existing buffer avoids a new allocation, and the pause keeps the copy
        // out of the time.
        state.PauseTiming();
        image.copyPixelsFrom(&source);
        state.ResumeTiming();
        renderMosaicTiles(image, &mask, 15, 2, 0.65f, false, 1);
    }
}
VELUMBRA_REGION_TIMED(mosaicTile15);

void findThousandRegions(benchmark::State& state)
{
    const SxImageAlphaByte& mask = thousandBlobs();
    // The label map is allocated once and handed in again on each pass.
    SxRegionLabelMap labels(regionSide, regionHigh);
    for (auto _ : state)
    {
        // New lists on each pass, so results do not carry over; the memory they take as they grow
        // is part of the time.
        std::vector<SxFloatRect> regions;
        SxStrokePointList starts;
        mask.findRegions(&labels, regions, starts, 128, true);
        benchmark::DoNotOptimize(regions.data());
        // Shown beside the time, so the listing can be checked against the 1000 discs in the mask.
        state.counters["regions"] = double(regions.size());
    }
}
VELUMBRA_REGION_TIMED(findThousandRegions);

void openCvThousandComponents(benchmark::State& state)
{
    const SxImageAlphaByte& mask = thousandBlobs();
    // A header over the mask's own bytes, without a copy; the cast is needed because the
    // constructor takes a non-const pointer, and the labelling just reads.
    const cv::Mat in(regionHigh, regionSide, CV_8UC1, const_cast<std::uint8_t*>(mask.getData()));
    // Reused between passes. The count OpenCV returns includes the background as label 0, so 1000
    // discs give 1001.
    cv::Mat labels, stats, centroids;
    for (auto _ : state)
        benchmark::DoNotOptimize(cv::connectedComponentsWithStats(in, labels, stats, centroids, 4, CV_32S));
}
VELUMBRA_REGION_TIMED(openCvThousandComponents);

// More regions than allowed: the first count, the median and the second.
void limitThousandRegions(benchmark::State& state)
{
    SxImageAlphaByte mask(regionSide, regionHigh);
    std::vector<SxFloatRect> regions;
    SxStrokePointList starts;
    // Counts the regions once before timing, with no label map. The counter therefore shows how
    // many regions the limiting starts from, not how many it leaves.
    thousandBlobs().findRegions(nullptr, regions, starts, 128, true);
    state.counters["regions"] = double(regions.size());
    for (auto _ : state)
    {
        // The limiting changes the mask, so the full set of blobs is put back first. Otherwise
        // later passes would begin with a mask that had already been limited.
        state.PauseTiming();
        mask.copyPixelsFrom(&thousandBlobs());
        state.ResumeTiming();
        benchmark::DoNotOptimize(limitMaskRegions(mask, 10));
    }
}
VELUMBRA_REGION_TIMED(limitThousandRegions);

// The soft fill of the picture's largest field of colour, and OpenCV's fixed
// range fill of the picture's grey from the same point.
void softFloodFill(benchmark::State& state)
{
    const SxImageRgbaBytes& picture = regionPicture();
    SxImageAlphaByte mask(regionSide, regionHigh);
    for (auto _ : state)
    {
        // The fill writes into this mask, so it is emptied under the paused timer and each pass
        // starts from nothing.
        state.PauseTiming();
        mask.clear();
        state.ResumeTiming();
        picture.softFloodFill(mask, {200.0f, 2800.0f}, 100, 100, 100, 0);
    }
    // Counts the pixels reached by the last pass, after the loop and so untimed. The comparison
    // adds 0 or 1, and the largest possible sum, 12,000,000, fits an int.
    int filled = 0;
    for (int i = 0; i < regionSide * regionHigh; ++i)
        filled += mask.getData()[i] != 0;
    state.counters["filled"] = filled;
}
VELUMBRA_REGION_TIMED(softFloodFill);

void openCvFloodFill(benchmark::State& state)
{
    const SxImageAlphaByte grey(regionPicture());
    const cv::Mat in(regionHigh, regionSide, CV_8UC1, const_cast<std::uint8_t*>(grey.getData()));
    // OpenCV requires the mask to be two pixels larger each way, for a one-pixel border: picture
    // point (x, y) sits at (x + 1, y + 1) in it.
    cv::Mat mask(regionHigh + 2, regionSide + 2, CV_8UC1);
    for (auto _ : state)
    {
        // The fill does not enter pixels already set in the mask, so a leftover result would block
        // the next pass. This clearing is inside the measured time.
        mask.setTo(0);
        // The 4 selects edge neighbours. FIXED_RANGE compares each pixel with the starting point,
        // within 60 either way, rather than with its neighbour. MASK_ONLY leaves the picture
        // untouched, so the new value 0 is ignored, and 255 << 8 is the value written to the mask.
        cv::floodFill(in, mask, {200, 2800}, 0, nullptr, 60, 60,
                      4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8));
    }
    state.counters["filled"] = cv::countNonZero(mask);
}
VELUMBRA_REGION_TIMED(openCvFloodFill);
} // namespace
