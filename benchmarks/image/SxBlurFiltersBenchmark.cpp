// The weighted blurs, the median, the CImg filters and the selections on a
// 12-megapixel (4000 x 3000) picture, each beside OpenCV's nearest operation
// where it has one (the ratio of the two is the figure to watch).

#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <memory>
#include <random>

#include "image/SxCImgFilters.h"
#include "image/SxColourSpaces.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxImageRgbaFloat.h"
#include "image/SxMedianFilter.h"
#include "image/SxSelectionMasks.h"
#include "image/SxWeightedBlurs.h"

namespace
{
// picture() and grey() build the shared inputs once and hand out const references. Filters with a
// separate output read these directly, while onCopies and the paused mask copies give in-place
// filters a fresh input in each round. colourMat and greyMat let OpenCV read the same pixels
// without copying them. Each benchmark is registered right after its function, in wall-clock
// milliseconds, and the registrations that end in Iterations(1) run a single round.
constexpr int side = 4000;
constexpr int high = 3000;

// Ramps and waves in each channel, hard-edged blocks and grain; opaque.
const SxImageRgbaBytes& picture()
{
    // The lambda runs on the first call only; later calls return the same picture.
    static const std::unique_ptr<SxImageRgbaBytes> image = [] {
        auto p = std::make_unique<SxImageRgbaBytes>(side, high);
        std::mt19937 random(99);
        for (int y = 0; y < high; ++y)
            for (int x = 0; x < side; ++x)
            {
                // Grain runs from -5 to 5. The cast to int comes before the subtraction because
                // the generator's values are unsigned, and 0 - 5 would wrap to a huge number.
                const int grain = int(random() % 11) - 5;
                const bool block = ((x / 300) + (y / 250)) % 3 == 0;
                // Clamps before converting, since a negative double has no defined conversion to a
                // byte. The bottom row reaches 254.9 + 5 = 259.9, stored as 255, and the top row
                // can reach -5, stored as 0.
                const auto byte = [](double v) { return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
                // One grain value serves all three colours, so the noise shifts them together.
                p->setPixel({255, byte((block ? 210 : 60) + grain), byte(128 + 100 * std::sin(x * 0.003) + grain),
                             byte(y * 255.0 / high + grain)},
                            x, y);
            }
        return p;
    }();
    return *image;
}

const SxImageAlphaByte& grey()
{
    static const std::unique_ptr<SxImageAlphaByte> mask = [] {
        auto m = std::make_unique<SxImageAlphaByte>(side, high);
        // The first call also builds picture() if nothing has used it yet.
        m->setFromRgbaAverage(picture());
        return m;
    }();
    return *mask;
}

cv::Mat colourMat(const SxImageRgbaBytes& image)
{
    // Only a header over the image's own pixels: the image must outlive it. The cast drops const,
    // so use the result as a source only; writing through it would change the input of every later
    // benchmark.
    return cv::Mat(image.getHeight(), image.getWidth(), CV_8UC4, const_cast<SxRgbaPixel*>(image.getData()));
}

cv::Mat greyMat(const SxImageAlphaByte& mask)
{
    return cv::Mat(mask.getHeight(), mask.getWidth(), CV_8UC1, const_cast<std::uint8_t*>(mask.getData()));
}

// Leaves out the semicolon and ends in a pointer to the registration, so a use can chain more
// settings, such as ->Arg(0) or ->Iterations(1).
#define VELUMBRA_TIMED(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()

//==== Weighted blurs and the median ==========================================
void BM_StackBlur(benchmark::State& state)
{
    SxImageRgbaBytes out(side, high);
    const SxImageRgbaBytes& source = picture(); // made before the timing
    for (auto _ : state)
        stackBlur(&source, &out, 20.0f);
}
VELUMBRA_TIMED(BM_StackBlur);

void BM_OpenCvGaussianRgbaSigma10(benchmark::State& state)
{
    cv::Mat out;
    for (auto _ : state)
        cv::GaussianBlur(colourMat(picture()), out, cv::Size(0, 0), 10.0);
}
VELUMBRA_TIMED(BM_OpenCvGaussianRgbaSigma10);

void BM_HannBlurFloatPlane(benchmark::State& state)
{
    SxFloatPlane plane(side, high), out(side, high);
    // Scales bytes to 0..1, so 255 becomes 1.0. The count of 12,000,000 fits an int.
    for (int i = 0; i < side * high; ++i)
        plane.data[i] = grey().getData()[i] / 255.0f;
    for (auto _ : state)
        hannBlurFloatPlane(&plane, &out, 20.0f);
}
VELUMBRA_TIMED(BM_HannBlurFloatPlane);

void BM_GaussianBlurAlpha(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // The blur works in place, so each round needs its own copy. The copy is made with the
        // clock stopped, but the mask is freed at the end of the round with the clock running.
        SxImageAlphaByte mask(&grey());
        state.ResumeTiming();
        gaussianBlurAlpha(&mask, 20.0);
    }
}
VELUMBRA_TIMED(BM_GaussianBlurAlpha);

void BM_OpenCvGaussianGrey(benchmark::State& state)
{
    // The sigma at which a Gaussian falls to 1/255 of its peak at distance 1.35 x 20 + 1 = 28: 28
    // / sqrt(2 ln 255) = 28 / 3.33, about 8.4. The 20 is the value given to gaussianBlurAlpha
    // above, so change both together.
    const double sigma = (1.35 * 20 + 1) / std::sqrt(2.0 * std::log(255.0));
    cv::Mat out;
    for (auto _ : state)
        cv::GaussianBlur(greyMat(grey()), out, cv::Size(0, 0), sigma);
}
VELUMBRA_TIMED(BM_OpenCvGaussianGrey);

// Argument 0: along the rows; 1: a slanted walk both ways, which reads
// 2 x 15 source rows for each output row.
void BM_MotionBlur(benchmark::State& state)
{
    // One argument switches both the angle and the two-way walk, so a slanted one-way walk is not
    // measured.
    const bool slanted = state.range(0) != 0;
    SxImageRgbaBytes out(side, high);
    const SxImageRgbaBytes& source = picture(); // made before the timing
    for (auto _ : state)
        motionBlur(&source, &out, 30.0f, slanted ? 0.5f : 0.0f, slanted);
}
VELUMBRA_TIMED(BM_MotionBlur)->Arg(0)->Arg(1);

void BM_OpenCvLineKernel(benchmark::State& state)
{
    // Thirty weights of 1/30 keep the brightness. With the anchor at (0, 0), each output pixel
    // averages itself and the 29 pixels to its right.
    const cv::Mat kernel = cv::Mat::ones(1, 30, CV_32F) / 30.0f;
    cv::Mat out;
    for (auto _ : state)
        cv::filter2D(colourMat(picture()), out, -1, kernel, cv::Point(0, 0));
}
VELUMBRA_TIMED(BM_OpenCvLineKernel);

void BM_MedianRgba(benchmark::State& state)
{
    SxImageRgbaBytes out(side, high);
    const SxImageRgbaBytes& source = picture(); // made before the timing
    for (auto _ : state)
        medianFilterRgba(&source, &out, 5);
}
VELUMBRA_TIMED(BM_MedianRgba);

void BM_OpenCvMedianRgba(benchmark::State& state)
{
    cv::Mat out;
    // OpenCV takes the full window width: 11 reaches 5 pixels to each side, matching the 5 given
    // to medianFilterRgba.
    for (auto _ : state)
        cv::medianBlur(colourMat(picture()), out, 11);
}
VELUMBRA_TIMED(BM_OpenCvMedianRgba);

//==== CImg filters ============================================================
// Runs body on a fresh copy of the picture each time, the copy not timed.
template <typename Body>
void onCopies(benchmark::State& state, Body body)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // If no benchmark has used picture() yet, it is built here too, while the clock is
        // stopped.
        SxImageRgbaBytes image(picture());
        state.ResumeTiming();
        body(image);
    }
}

void BM_GaussianBlurCImg(benchmark::State& state)
{
    onCopies(state, [](SxImageRgbaBytes& image) { gaussianBlurCImg(image, 10.0f); });
}
VELUMBRA_TIMED(BM_GaussianBlurCImg);

void BM_QuantizeLevels(benchmark::State& state)
{
    onCopies(state, [](SxImageRgbaBytes& image) { quantizeLevels(image, 4); });
}
VELUMBRA_TIMED(BM_QuantizeLevels);

void BM_GradientMagnitude(benchmark::State& state)
{
    onCopies(state, [](SxImageRgbaBytes& image) { gradientMagnitude(image, 1.0f, 1.0f, true); });
}
VELUMBRA_TIMED(BM_GradientMagnitude);

void BM_ResizeLanczosHalf(benchmark::State& state)
{
    onCopies(state, [](SxImageRgbaBytes& image) { resizeLanczos(image, side / 2, high / 2); });
}
VELUMBRA_TIMED(BM_ResizeLanczosHalf);

void BM_OpenCvLanczosHalf(benchmark::State& state)
{
    // INTER_LANCZOS4 reads an 8 x 8 neighbourhood whatever the scale, which matters when the two
    // times are compared.
    cv::Mat out;
    for (auto _ : state)
        cv::resize(colourMat(picture()), out, cv::Size(side / 2, high / 2), 0, 0, cv::INTER_LANCZOS4);
}
VELUMBRA_TIMED(BM_OpenCvLanczosHalf);

void BM_BilateralBlur(benchmark::State& state)
{
    onCopies(state, [](SxImageRgbaBytes& image) { bilateralBlur(image, 10.0f, 20.0f, 10.0f, 1); });
}
VELUMBRA_TIMED(BM_BilateralBlur);

void BM_OpenCvBilateral(benchmark::State& state)
{
    cv::Mat rgb, out;
    // bilateralFilter accepts one or three channels, so the fourth is dropped first, untimed. It
    // can't work in place either, hence the separate output.
    cv::cvtColor(colourMat(picture()), rgb, cv::COLOR_BGRA2BGR);
    // The -1 makes OpenCV derive the window from the spatial sigma, 10; the 20 is the colour
    // sigma.
    for (auto _ : state)
        cv::bilateralFilter(rgb, out, -1, 20.0, 10.0);
}
VELUMBRA_TIMED(BM_OpenCvBilateral)->Iterations(1);

void BM_SmoothAnisotropicColour(benchmark::State& state)
{
    onCopies(state, [](SxImageRgbaBytes& image) { smoothAnisotropicCImg(image, 1.0f, 0.6f, 1); });
}
VELUMBRA_TIMED(BM_SmoothAnisotropicColour)->Iterations(1);

void BM_SmoothAnisotropicMask(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        SxImageAlphaByte mask(&grey());
        state.ResumeTiming();
        smoothAnisotropicCImg(mask, 1.0f, 0.6f, 1);
    }
}
VELUMBRA_TIMED(BM_SmoothAnisotropicMask)->Iterations(1);

void BM_WatershedRegions(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // The mask itself goes into the filter, with no separate output, so each round starts from
        // a new copy of grey().
        SxImageAlphaByte mask(&grey());
        state.ResumeTiming();
        watershedRegions(mask, 4.0f, 2.0f);
    }
}
VELUMBRA_TIMED(BM_WatershedRegions)->Iterations(1);

//==== Selections (point operations) ==========================================
void BM_SelectHueRange(benchmark::State& state)
{
    SxImageAlphaByte mask(side, high);
    for (auto _ : state)
        selectHueRange(picture(), mask, 20, 20, 255);
}
VELUMBRA_TIMED(BM_SelectHueRange);

void BM_SelectColourByChannelDistance(benchmark::State& state)
{
    // Only an output here, so one mask serves all the rounds.
    SxImageAlphaByte mask(side, high);
    for (auto _ : state)
        selectColourByChannelDistance(picture(), mask, {255, 200, 80, 40}, 60, 255);
}
VELUMBRA_TIMED(BM_SelectColourByChannelDistance);

void BM_SelectColoursByLabDistance(benchmark::State& state)
{
    SxImageAlphaByte mask(side, high);
    const SxImageRgbaBytes& source = picture(); // made before the timing
    // The outer braces make a list of colours and the inner ones its single entry, the same colour
    // as in the benchmark above.
    for (auto _ : state)
        selectColoursByLabDistance(source, mask, {{255, 200, 80, 40}}, 25.0f);
}
VELUMBRA_TIMED(BM_SelectColoursByLabDistance);

void BM_ThresholdBand(benchmark::State& state)
{
    // Copied once, not per round: from the second round on, thresholdBand gets the mask the
    // previous round left.
    SxImageAlphaByte mask(&grey());
    for (auto _ : state)
        thresholdBand(mask, 64, 192, 255);
}
VELUMBRA_TIMED(BM_ThresholdBand);

void BM_ExtractLightness(benchmark::State& state)
{
    SxImageRgbaFloat lab(side, high);
    // The Lab conversion stays outside the loop, so the timing covers only taking the lightness
    // out of ready Lab values.
    picture().toLabFloat(lab);
    SxImageAlphaByte mask(side, high);
    for (auto _ : state)
        extractLightness(lab, mask);
}
VELUMBRA_TIMED(BM_ExtractLightness);
} // namespace
