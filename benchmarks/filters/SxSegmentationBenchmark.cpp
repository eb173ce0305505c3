// The segmentation methods beside OpenCV's at 2 and 12 megapixels on a
// photo-like picture (soft Voronoi regions, shading, noise), and the
// colour-region map on 2-megapixel labels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <map>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc.hpp>

#include "filters/SxColorRegionMap.h"
#include "filters/SxGraphSegmentation.h"
#include "filters/SxSeeds.h"
#include "filters/SxSlic.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The seed each pixel of the 2 MP photo took: its true region.
std::vector<int> smallPhotoTruth;

// 2 MP (1732 x 1155) or 12 MP (4000 x 3000).
const SxImageRgbaBytes& segmentationPhoto(bool large)
{
    // One recipe for both sizes. The generator is seeded anew in each call, so neither picture
    // depends on the order in which they are made.
    const auto make = [](int width, int height)
    {
        auto image = std::make_unique<SxImageRgbaBytes>(width, height);
        // The width alone tells the small photo, the one whose true regions are kept. If its size
        // changes, this test, the call below and the size in addMeasures must change together.
        std::vector<int>* truth = width == 1732 ? &smallPhotoTruth : nullptr;
        if (truth != nullptr)
            truth->resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        std::mt19937 random(49);
        struct Seed
        {
            int x, y, r, g, b;
        };
        std::vector<Seed> seeds;
        // Values in braces are evaluated from left to right, so the draws go to x, y and the three
        // colours in that order with every compiler. Colours lie between 30 and 229.
        for (int i = 0; i < 300; ++i)
            seeds.push_back({static_cast<int>(random() % static_cast<unsigned>(width)),
                             static_cast<int>(random() % static_cast<unsigned>(height)), static_cast<int>(random() % 200) + 30,
                             static_cast<int>(random() % 200) + 30, static_cast<int>(random() % 200) + 30});
        // Every pixel takes its nearest seed's colour.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Squared distances are enough to find the nearest seed, and at most 25 million,
                // so they fit a 32-bit long. The strict comparison gives a tie to the earlier
                // seed.
                long best = LONG_MAX;
                const Seed* nearest = &seeds[0];
                // A plain search through 300 seeds per pixel, 3.6 billion tests for the large
                // photo. It is slow, but runs once.
                for (const Seed& s : seeds)
                {
                    const long dx = x - s.x, dy = y - s.y;
                    if (dx * dx + dy * dy < best)
                    {
                        best = dx * dx + dy * dy;
                        nearest = &s;
                    }
                }
                // The region's number is the seed's index, 0 to 299, stored row by row like the
                // labels it is later compared with.
                if (truth != nullptr)
                    (*truth)[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                        static_cast<int>(nearest - seeds.data());
                // Brightness rises from 0.8 at the left edge to almost 1 at the right, so a region
                // isn't one flat colour and a method has to bear slow changes.
                const float shade = 0.8f + 0.2f * static_cast<float>(x) / static_cast<float>(width);
                const int noise = static_cast<int>(random() % 13) - 6;
                // With these ranges the result lies between 18 and 234, so the clamp takes effect
                // only if the colours, the shade or the noise are widened.
                const auto channel = [&](int v) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v * shade) + noise, 0, 255)); };
                image->setPixel(SxRgbaPixel::fromArgb(255, channel(nearest->r), channel(nearest->g), channel(nearest->b)), x, y);
            }
        return image;
    };
    // Both photos are made on the first call, whichever is asked for. So smallPhotoTruth is filled
    // as soon as any benchmark has fetched a photo, and the first one to do so waits for both.
    static const auto small = make(1732, 1155);
    static const auto big = make(4000, 3000);
    return large ? *big : *small;
}

// Set bgr for a photo that goes to an OpenCV function expecting blue first, such as COLOR_BGR2Lab.
// Leave it off for a picture that already holds Lab bytes, so that the channels keep their order.
cv::Mat segmentationMat(const SxImageRgbaBytes& image, bool bgr)
{
    // Three bytes per pixel, which is what at<cv::Vec3b> below relies on; alpha is dropped.
    cv::Mat mat(image.getHeight(), image.getWidth(), CV_8UC3);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const SxRgbaPixel p = image.getPixel(x, y);
            mat.at<cv::Vec3b>(y, x) = bgr ? cv::Vec3b(p.blue, p.green, p.red) : cv::Vec3b(p.red, p.green, p.blue);
        }
    return mat;
}

// True boundary pixels of the 2 MP photo within 2 px of a segment boundary,
// and the undersegmentation error (sum over true regions G and segments S
// meeting G of min(|S and G|, |S without G|), over the pixel count).
void addMeasures(benchmark::State& state, const std::vector<int>& segments)
{
    // Valid for the 2 MP photo alone: segments must hold 1732 * 1155 = 2 000 460 labels, row by
    // row. The label values are free, since they are compared and counted but never used as an
    // index.
    const std::vector<int>& truth = smallPhotoTruth;
    const int w = 1732, h = 1155;
    const auto boundary = [&](const std::vector<int>& l, int x, int y)
    {
        // Compares with the right and the lower neighbour only, so a border is marked on one side,
        // at its left or upper pixel. At the last column and row the missing neighbour doesn't
        // count as a change.
        const int own = l[static_cast<std::size_t>(y * w + x)];
        return (x + 1 < w && l[static_cast<std::size_t>(y * w + x + 1)] != own) ||
               (y + 1 < h && l[static_cast<std::size_t>((y + 1) * w + x)] != own);
    };
    long found = 0, total = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (boundary(truth, x, y))
            {
                ++total;
                bool near = false;
                // Searches a 5 x 5 square and stops at the first hit. The range tests come before
                // boundary() in the && chain, so it is never asked about a pixel outside the
                // picture.
                for (int dy = -2; dy <= 2 && !near; ++dy)
                    for (int dx = -2; dx <= 2 && !near; ++dx)
                        near = x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h && boundary(segments, x + dx, y + dy);
                found += near ? 1 : 0;
            }
    // Pixels shared by each pair of true region and segment, and the pixels of each segment.
    // Together they give the part of a segment that lies outside a region without a second walk
    // over the picture.
    std::map<std::pair<int, int>, long> overlap;
    std::map<int, long> size;
    for (std::size_t i = 0; i < truth.size(); ++i)
    {
        ++overlap[{truth[i], segments[i]}];
        ++size[segments[i]];
    }
    // A segment of 100 pixels with 90 in one region and 10 in another adds min(90, 10) + min(10,
    // 90) = 20. A segment wholly inside one region adds min(100, 0) = 0, so lower is better.
    long sum = 0;
    for (const auto& [key, inside] : overlap)
        sum += std::min(inside, size[key.second] - inside);
    // The max keeps a picture without any true boundary from dividing by zero; recall is then 0.
    state.counters["recall"] = static_cast<double>(found) / static_cast<double>(std::max(total, 1L));
    state.counters["underseg"] = static_cast<double>(sum) / static_cast<double>(truth.size());
    // Counts the labels that occur, which may differ from the number asked for, so compare methods
    // at similar values of this counter.
    state.counters["segments"] = static_cast<double>(size.size());
}

std::vector<int> matLabels(const cv::Mat& labels)
{
    // begin<int>() needs a matrix of 32-bit integers, as OpenCV's superpixel classes return. The
    // iterators go row by row, the order addMeasures expects, even if the rows have gaps between
    // them.
    return std::vector<int>(labels.begin<int>(), labels.end<int>());
}

// Both measures at a count of superpixels on the 2 MP photo.
void seedsMeasures(benchmark::State& state)
{
    const SxImageRgbaBytes& photo = segmentationPhoto(false);
    SxImageRgbaBytes lab(photo.getWidth(), photo.getHeight());
    // Both sides get these same Lab bytes, so a difference in the measures comes from the method
    // and not from the colour conversion.
    photo.toLabBytes(lab);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        // The second argument chooses the side: 0 for the project's own class, 1 for OpenCV's. The
        // scoring is inside the loop too, so read the counters here and take speeds from seedsOurs
        // and seedsOpenCv.
        if (state.range(1) == 0)
        {
            SEEDSRevisedMeanPixels seeds(SeedsLabImage{lab}, count, 5, 1, 0.0f, 0.25f);
            // The order matters: initialize, then iterate, then read the labels.
            seeds.initialize();
            seeds.iterate(4);
            addMeasures(state, seeds.getLabels());
        }
        else
        {
            // Three channels, the count, 4 levels, prior 2, 5 histogram bins and no double step.
            auto seeds = cv::ximgproc::createSuperpixelSEEDS(lab.getWidth(), lab.getHeight(), 3, count, 4, 2, 5, false);
            seeds->iterate(segmentationMat(lab, false), 4);
            cv::Mat labels;
            seeds->getLabels(labels);
            addMeasures(state, matLabels(labels));
        }
    }
}

void slicMeasures(benchmark::State& state)
{
    const SxImageRgbaBytes& photo = segmentationPhoto(false);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        if (state.range(1) == 0)
        {
            SLIC slic;
            const std::vector<std::uint32_t> words = slicWordsOf(photo);
            std::vector<int> labels(words.size());
            // Filled by the call but not used; addMeasures counts the segments itself, in the same
            // way for both sides.
            int segments = 0;
            slic.segmentForCount(words.data(), photo.getWidth(), photo.getHeight(), labels.data(), segments, count);
            addMeasures(state, labels);
        }
        else
        {
            cv::Mat lab;
            cv::cvtColor(segmentationMat(photo, true), lab, cv::COLOR_BGR2Lab);
            // This class takes a spacing instead of a count, so it is the side of a square of
            // equal area: for 1000 superpixels sqrt(2 000 460 / 1000) = 44.7, cut to 44. Cutting
            // down makes the grid a little finer than asked.
            const int regionSize = static_cast<int>(std::sqrt(photo.getWidth() * static_cast<double>(photo.getHeight()) / count));
            auto slic = cv::ximgproc::createSuperpixelSLIC(lab, cv::ximgproc::SLICO, regionSize);
            slic->iterate(10);
            // Joins small stray pieces to a neighbour. It must come after iterate and before
            // getLabels, or the scores would include the fragments.
            slic->enforceLabelConnectivity();
            cv::Mat labels;
            slic->getLabels(labels);
            addMeasures(state, matLabels(labels));
        }
    }
}

void graphOurs(benchmark::State& state)
{
    const SxImageRgbaBytes& photo = segmentationPhoto(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(segmentImageToForest(photo, 0.5f, 300.0f, 100.0f));
}

void graphOpenCv(benchmark::State& state)
{
    const cv::Mat mat = segmentationMat(segmentationPhoto(state.range(0) != 0), true);
    // The same smoothing, threshold and minimum size as in graphOurs; change them in both places
    // or the times can't be compared. The object and the label matrix are reused between passes.
    auto graph = cv::ximgproc::segmentation::createGraphSegmentation(0.5, 300.0, 100);
    cv::Mat labels;
    for (auto _ : state)
        graph->processImage(mat, labels);
}

void seedsOurs(benchmark::State& state)
{
    const SxImageRgbaBytes& photo = segmentationPhoto(state.range(0) != 0);
    SxImageRgbaBytes lab(photo.getWidth(), photo.getHeight());
    // Converted before the loop, as in seedsOpenCv, so both times leave out the step to Lab.
    photo.toLabBytes(lab);
    for (auto _ : state)
    {
        // Made inside the loop, as on the OpenCV side, so the set-up counts in both times. The
        // count of 400 and the 4 iterations have to match there too.
        SEEDSRevisedMeanPixels seeds(SeedsLabImage{lab}, 400, 5, 1, 0.0f, 0.25f);
        seeds.initialize();
        seeds.iterate(4);
        benchmark::DoNotOptimize(seeds.getLabels().data());
    }
}

void seedsOpenCv(benchmark::State& state)
{
    const SxImageRgbaBytes& photo = segmentationPhoto(state.range(0) != 0);
    SxImageRgbaBytes lab(photo.getWidth(), photo.getHeight());
    photo.toLabBytes(lab);
    const cv::Mat mat = segmentationMat(lab, false);
    for (auto _ : state)
    {
        auto seeds = cv::ximgproc::createSuperpixelSEEDS(mat.cols, mat.rows, 3, 400, 4, 2, 5, false);
        seeds->iterate(mat, 4);
    }
}

void slicOurs(benchmark::State& state)
{
    const SxImageRgbaBytes& photo = segmentationPhoto(state.range(0) != 0);
    // The pixels are packed and the label buffer allocated ahead of the loop; slicOpenCv likewise
    // converts its colours before its own.
    const std::vector<std::uint32_t> words = slicWordsOf(photo);
    std::vector<int> labels(words.size());
    for (auto _ : state)
    {
        SLIC slic;
        int count = 0;
        slic.segmentForCount(words.data(), photo.getWidth(), photo.getHeight(), labels.data(), count, 400);
    }
}

void slicOpenCv(benchmark::State& state)
{
    const SxImageRgbaBytes& photo = segmentationPhoto(state.range(0) != 0);
    cv::Mat lab;
    cv::cvtColor(segmentationMat(photo, true), lab, cv::COLOR_BGR2Lab);
    // For 400 superpixels: sqrt(2 000 460 / 400) = 70.7 gives 70 on the small photo, and 173.2
    // gives 173 on the large one.
    const int regionSize = static_cast<int>(std::sqrt(photo.getWidth() * static_cast<double>(photo.getHeight()) / 400.0));
    for (auto _ : state)
    {
        // A new object for each pass, so the iterations start from a new grid and not from centres
        // already settled.
        auto slic = cv::ximgproc::createSuperpixelSLIC(lab, cv::ximgproc::SLICO, regionSize);
        slic->iterate(10);
        slic->enforceLabelConnectivity();
    }
}

void colourRegionMap(benchmark::State& state)
{
    const SxImageRgbaBytes& photo = segmentationPhoto(false);
    SxImageRgbaBytes labels(photo);
    // Turns the copy of the photo into the label picture. Done once, since the benchmark is about
    // the map and not the segmentation.
    segmentImageToMeanColors(labels, 0.5f, 300.0f, 100.0f);
    const SxPalette palette{SxRgbaPixel::fromArgb(255, 0, 0, 0), SxRgbaPixel::fromArgb(255, 128, 128, 128),
                            SxRgbaPixel::fromArgb(255, 255, 255, 255), SxRgbaPixel::fromArgb(255, 200, 60, 60),
                            SxRgbaPixel::fromArgb(255, 60, 200, 60), SxRgbaPixel::fromArgb(255, 60, 60, 200)};
    SxImageRgbaBytes output(photo.getWidth(), photo.getHeight());
    for (auto _ : state)
    {
        state.PauseTiming();
        // Each pass gets its own copy, so labels stays as it was whatever the map does with the
        // picture. Copying is set-up, hence the paused clock.
        SxImageRgbaBytes work(labels);
        state.ResumeTiming();
        const ColorRegionMap map(output, photo, work, palette, true, true, 1);
        benchmark::DoNotOptimize(map.codes.data());
    }
}
} // namespace

// The argument is a switch, not a size: 12MP:0 is the 2-megapixel photo and 12MP:1 the large one.
BENCHMARK(graphOurs)->ArgName("12MP")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(graphOpenCv)->ArgName("12MP")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(seedsOurs)->ArgName("12MP")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(seedsOpenCv)->ArgName("12MP")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(slicOurs)->ArgName("12MP")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(slicOpenCv)->ArgName("12MP")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
// Three counts times two sides make six runs. One pass is enough, as each pass writes the same
// counters again.
BENCHMARK(seedsMeasures)->ArgNames({"count", "opencv"})->ArgsProduct({{200, 1000, 3000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(slicMeasures)->ArgNames({"count", "opencv"})->ArgsProduct({{200, 1000, 3000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(colourRegionMap)->Unit(benchmark::kMillisecond)->Iterations(2);
