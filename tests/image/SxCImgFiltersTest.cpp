#define cimg_display 0
#include <CImg.h>
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <random>

#include "foundation/SxWorkerPool.h"
#include "image/SxCImgFilters.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxTensorField.h"
#include "tests/support/ImageComparison.h"

namespace
{
// Soft shapes with a hard edge, and an alpha the filters must keep.
SxImageRgbaBytes shapesPicture(int w, int h)
{
    SxImageRgbaBytes image(w, h);
    std::mt19937 random(21);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool inside = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < h * h / 9;
            const int grain = int(random() % 7) - 3;
            const auto byte = [](int v) { return std::uint8_t(std::clamp(v, 0, 255)); };
            image.setPixel({std::uint8_t(100 + x % 150), byte((inside ? 220 : 30) + grain), byte(x * 255 / w + grain),
                            byte(y * 255 / h)},
                           x, y);
        }
    return image;
}

bool alphaKept(const SxImageRgbaBytes& before, const SxImageRgbaBytes& after)
{
    for (int i = 0; i < before.getWidth() * before.getHeight(); ++i)
        if (before.getData()[i].alpha != after.getData()[i].alpha)
            return false;
    return true;
}

// The largest and the mean difference of one colour channel (red 1, green 2,
// blue 3) against an OpenCV result, away from a border of margin pixels.
struct Difference
{
    int largest = 0;
    double mean = 0.0;
};

Difference compareChannel(const SxImageRgbaBytes& ours, const cv::Mat& theirs, int channel, int margin)
{
    Difference d;
    long count = 0;
    for (int y = margin; y < ours.getHeight() - margin; ++y)
        for (int x = margin; x < ours.getWidth() - margin; ++x)
        {
            const SxRgbaPixel p = ours.getPixel(x, y);
            const int v = channel == 1 ? p.red : channel == 2 ? p.green : p.blue;
            const int t = theirs.channels() == 1 ? theirs.at<std::uint8_t>(y, x) : theirs.at<cv::Vec4b>(y, x)[channel];
            d.largest = std::max(d.largest, std::abs(v - t));
            d.mean += std::abs(v - t);
            ++count;
        }
    d.mean /= double(count);
    return d;
}
} // namespace

// A negative sigma is a percentage of the longer side (-10 of 400 x 300 is
// 40); the recursive gaussian stays close to OpenCV's true one in the
// interior (within 6 levels at the hard edge, 1.5 on average), and alpha
// is kept.
TEST(SxCImgFiltersTest, GaussianBlurSigmaAndAgreement)
{
    const SxImageRgbaBytes source = shapesPicture(400, 300);
    SxImageRgbaBytes byPercent(source), bySigma(source);
    gaussianBlurCImg(byPercent, -10.0f);
    gaussianBlurCImg(bySigma, 40.0f);
    EXPECT_TRUE(sameBytes(byPercent, bySigma));
    EXPECT_TRUE(alphaKept(source, byPercent));

    SxImageRgbaBytes ours(source);
    gaussianBlurCImg(ours, 4.0f);
    cv::Mat theirs;
    cv::GaussianBlur(cv::Mat(300, 400, CV_8UC4, const_cast<SxRgbaPixel*>(source.getData())), theirs, cv::Size(0, 0),
                     4.0, 4.0, cv::BORDER_REPLICATE);
    for (int c = 1; c <= 3; ++c)
    {
        const Difference d = compareChannel(ours, theirs, c, 16);
        EXPECT_LE(d.largest, 6) << c;
        EXPECT_LT(d.mean, 1.5) << c;
    }
}

// Two levels over the full range: below 128 to 0, the rest to 127 (255 / 2
// truncated); below one level nothing changes.
TEST(SxCImgFiltersTest, QuantizeLevels)
{
    SxImageRgbaBytes ramp(256, 1);
    for (int x = 0; x < 256; ++x)
        ramp.setPixel({7, std::uint8_t(x), std::uint8_t(x), std::uint8_t(255 - x)}, x, 0);
    SxImageRgbaBytes two(ramp);
    quantizeLevels(two, 2);
    for (int x = 0; x < 256; ++x)
        ASSERT_EQ(two.getPixel(x, 0), SxRgbaPixel({7, std::uint8_t(x < 128 ? 0 : 127), std::uint8_t(x < 128 ? 0 : 127),
                                                   std::uint8_t(x > 127 ? 0 : 127)}))
            << x;
    for (const int levels : {0, -3})
    {
        SxImageRgbaBytes same(ramp);
        quantizeLevels(same, levels);
        EXPECT_TRUE(sameBytes(same, ramp));
    }
}

// A flat picture has no gradient (black, alpha kept); a sharp step's mean
// magnitude is bright without wrapping past white when not normalised.
TEST(SxCImgFiltersTest, GradientMagnitude)
{
    SxImageRgbaBytes flat(20, 10);
    flat.fill({90, 120, 30, 200});
    gradientMagnitude(flat, 0.0f, 1.0f, false);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(flat.getData()[i], SxRgbaPixel({90, 0, 0, 0})) << i;

    SxImageRgbaBytes step(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            step.setPixel(x < 10 ? SxRgbaPixel{255, 0, 0, 0} : SxRgbaPixel{255, 255, 255, 255}, x, y);
    SxImageRgbaBytes raised(step);
    gradientMagnitude(raised, 0.0f, 0.25f, false);
    gradientMagnitude(step, 0.0f, 1.0f, true);
    for (const SxImageRgbaBytes* image : {&step, &raised})
    {
        EXPECT_GE(image->getPixel(9, 5).red, 200);
        EXPECT_EQ(image->getPixel(3, 5).red, 0);
    }

    SxImageAlphaByte mask(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            mask.setValue(x, y, x < 10 ? 0 : 255);
    gradientMagnitude(mask, 0.0f, 4.0f, false);
    EXPECT_EQ(mask.getValue(2, 5), 0);
    EXPECT_GT(mask.getValue(10, 5), 0);
}

// Threshold 0 finds no seed: every label stays 0. Seeds sit where the
// gradient has a strict minimum: over two bowls every region takes a value
// of its own bowl, the bottoms their own.
// The pooled watershed against the library's own, channel by channel, on
// planes where ties in priority and in seed distance are common (few
// priority levels, seeds side by side), at the edges of the size range and
// with one shared or one priority channel per label channel.
TEST(SxCImgFiltersTest, SeededWatershedMatchesLibrary)
{
    struct Case
    {
        int w, h, channels, priorityChannels, levels;
        double seedShare;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 1, 1.0},   {1, 17, 1, 1, 3, 0.2},  {23, 1, 1, 1, 2, 0.1},  {40, 30, 1, 1, 1, 0.02},
        {40, 30, 1, 1, 4, 0.05}, {64, 48, 3, 1, 6, 0.01}, {33, 29, 2, 2, 1000, 0.3}, {50, 50, 1, 1, 5, 0.0},
    };
    std::mt19937 rng(42);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " levels " << c.levels << " seeds " << c.seedShare);
        SxCImgFloats labels(c.w, c.h, 1, c.channels, 0.0f), priority(c.w, c.h, 1, c.priorityChannels);
        std::uniform_int_distribution<int> level(0, c.levels - 1), value(-3, 200);
        std::bernoulli_distribution isSeed(c.seedShare);
        cimg_forXYC(priority, x, y, k) priority(x, y, 0, k) = -(float) level(rng) / 7.0f;
        cimg_forXYC(labels, x, y, k) if (isSeed(rng)) labels(x, y, 0, k) = (float) value(rng);

        SxCImgFloats expected(labels);
        cimg_forC(expected, k)
        {
            SxCImgFloats plane = expected.get_shared_channel((unsigned) k);
            plane.watershed(priority.get_shared_channel((unsigned) (k % c.priorityChannels)), true);
        }
        seededWatershed(labels, priority);
        ASSERT_TRUE(labels == expected);
    }
}

TEST(SxCImgFiltersTest, WatershedRegions)
{
    SxImageAlphaByte bowls(30, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
        {
            const int cx = x < 15 ? 7 : 22, dx = x - cx, dy = y - 10;
            bowls.setValue(x, y, std::uint8_t((x < 15 ? 60 : 150) + (dx * dx + dy * dy) / 2));
        }
    SxImageAlphaByte none(&bowls);
    watershedRegions(none, 0.0f, 0.0f);
    EXPECT_EQ(valuesOf(none), std::vector<int>(600, 0));

    SxImageAlphaByte grown(&bowls);
    watershedRegions(grown, 20.0f, 0.0f);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
        {
            const int low = x < 15 ? 59 : 149;
            ASSERT_GE(grown.getValue(x, y), low) << x << "," << y;
            ASSERT_LE(grown.getValue(x, y), low + 75) << x << "," << y;
        }
    EXPECT_NEAR(grown.getValue(7, 10), 60, 1);
    EXPECT_NEAR(grown.getValue(22, 10), 150, 1);
}

// Lanczos to the image's own size keeps every pixel; to half size a flat
// picture stays flat.
TEST(SxCImgFiltersTest, ResizeLanczos)
{
    const SxImageRgbaBytes source = shapesPicture(64, 48);
    SxImageRgbaBytes same(source);
    resizeLanczos(same, 64.0f, 48.9f);
    EXPECT_TRUE(sameBytes(same, source));

    SxImageRgbaBytes flat(40, 30);
    flat.fill({200, 10, 20, 30});
    resizeLanczos(flat, 20.5f, 0.0f);
    EXPECT_EQ(flat.getWidth(), 20);
    EXPECT_EQ(flat.getHeight(), 1);
    EXPECT_EQ(flat.getPixel(7, 0), SxRgbaPixel({200, 10, 20, 30}));
}

// The bilateral grid against OpenCV's exact bilateral filter on a grey
// picture with a hard edge: close on average (mean difference below 2 levels,
// none above 16), and the edge stays sharp where a plain blur would not.
TEST(SxCImgFiltersTest, BilateralBlurAgreesWithOpenCv)
{
    const int w = 160, h = 120;
    SxImageRgbaBytes grey(w, h);
    cv::Mat plane(h, w, CV_8UC1);
    std::mt19937 random(5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int v = std::clamp((x < w / 2 ? 60 : 190) + int(random() % 17) - 8, 0, 255);
            grey.setPixel({255, std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)}, x, y);
            plane.at<std::uint8_t>(y, x) = std::uint8_t(v);
        }
    SxImageRgbaBytes ours(grey);
    bilateralBlur(ours, 3.0f, 20.0f, 0.0f, 1);
    cv::Mat theirs;
    cv::bilateralFilter(plane, theirs, 19, 20.0, 3.0, cv::BORDER_REPLICATE);
    const Difference d = compareChannel(ours, theirs, 1, 6);
    EXPECT_LT(d.mean, 2.0);
    EXPECT_LE(d.largest, 16);
    EXPECT_LE(ours.getPixel(w / 2 - 1, h / 2).red, 80);
    EXPECT_GE(ours.getPixel(w / 2, h / 2).red, 170);
}

// The shared, row-parallel walks give the library's own bytes for each
// channel blurred alone (each clamped to its own range), on one thread and on
// eight, with walks long enough to cross many row bands, for the step sizes
// and angle spreads the smoothings use and an amplitude given as a percentage.
TEST(SxCImgFiltersTest, BlurAnisotropicPlanesEqualsTheLibraryPerChannel)
{
    struct Case
    {
        int w, h, channels;
        float amplitude, dl, da, gaussPrecision, fieldScale;
    };
    const Case cases[] = {
        {61, 47, 3, 60.0f, 0.8f, 30.0f, 1.1f, 3.0f},  {61, 47, 1, 30.0f, 1.1f, 75.0f, 1.1f, 1.0f},
        {40, 33, 1, 30.0f, 2.0f, 135.0f, 0.65f, 4.0f}, {29, 52, 3, -20.0f, 0.8f, 70.0f, 1.1f, 2.0f},
        {1, 9, 3, 60.0f, 0.8f, 30.0f, 1.1f, 1.0f},
    };
    for (const Case& c : cases)
    {
        const SxImageRgbaBytes picture = shapesPicture(c.w, c.h);
        SxCImgBytes planes = rgbaToCImgBytes(picture);
        if (c.channels == 1)
            planes.channel(1);
        SxCImgFloats field = diffusionTensorsOfPlanes(planes, 1.0f, 0.6f, false);
        field *= c.fieldScale;
        SxCImgBytes expected(planes, false);
        for (int channel = 0; channel < c.channels; ++channel)
            expected.get_shared_channel(unsigned(channel))
                .blur_anisotropic(field, c.amplitude, c.dl, c.da, c.gaussPrecision, 0, true);
        for (const int threads : {1, 8})
        {
            sxSetWorkerThreadCount(threads);
            SxCImgBytes ours(planes, false);
            blurAnisotropicPlanes(ours, field, c.amplitude, c.dl, c.da, c.gaussPrecision);
            sxSetWorkerThreadCount(0);
            EXPECT_TRUE(ours == expected) << c.w << " x " << c.h << " x " << c.channels << ", da " << c.da
                                          << ", threads " << threads;
        }
    }

    // A zero step leaves the planes instead of walking forever; a field of
    // another size is refused.
    SxCImgBytes planes = rgbaToCImgBytes(shapesPicture(12, 10));
    const SxCImgBytes before(planes, false);
    const SxCImgFloats field = diffusionTensorsOfPlanes(planes, 1.0f, 0.6f, false);
    blurAnisotropicPlanes(planes, field, 60.0f, 0.0f, 30.0f, 1.1f);
    EXPECT_TRUE(planes == before);
    EXPECT_THROW(blurAnisotropicPlanes(planes, field.get_crop(0, 0, 10, 9), 60.0f, 0.8f, 30.0f, 1.1f),
                 cimg_library::CImgArgumentException);
}
