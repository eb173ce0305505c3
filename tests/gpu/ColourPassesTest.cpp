#include "tests/gpu/GpuTestSupport.h"

#include <atomic>
#include <thread>

#include <juce_events/juce_events.h>
#include <opencv2/imgproc.hpp>

#include "gpu/GPUImageRawDataInput.h"
#include "gpu/filters/GPUImageContrastFilter.h"
#include "gpu/passes/ColourPasses.h"
#include "image/SxColourSpaces.h"
#include "tests/gpu/FilterRunSupport.h"
#include "tests/gpu/OpenCvImages.h"

namespace colour_passes_test
{
// Every colour of a coarse cube (steps of 15), then seeded random ones.
SxImageRgbaBytes colourCube()
{
    SxImageRgbaBytes image(64, 96);
    juce::Random random(7);
    int i = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x, ++i)
        {
            const int r = (i % 18) * 15, g = (i / 18 % 18) * 15, b = (i / 324 % 18) * 15;
            const bool cube = i < 18 * 18 * 18;
            image.setPixel(SxRgbaPixel::fromArgb(static_cast<std::uint8_t>(random.nextInt(256)),
                                                 static_cast<std::uint8_t>(cube ? std::min(r, 255) : random.nextInt(256)),
                                                 static_cast<std::uint8_t>(cube ? std::min(g, 255) : random.nextInt(256)),
                                                 static_cast<std::uint8_t>(cube ? std::min(b, 255) : random.nextInt(256))),
                           x, y);
        }
    return image;
}

// Seeded random opaque colours, each channel within 40..215: colours that
// 8-bit Lab carries without touching the edge of the sRGB gamut.
SxImageRgbaBytes moderateColours(int width, int height, juce::int64 seed)
{
    SxImageRgbaBytes image = makeOpaqueRandomImage(width, height, seed);
    for (int i = 0; i < width * height; ++i)
    {
        SxRgbaPixel& p = image.getData()[i];
        p = SxRgbaPixel::fromArgb(p.alpha, static_cast<std::uint8_t>(40 + p.red * 175 / 255),
                                  static_cast<std::uint8_t>(40 + p.green * 175 / 255),
                                  static_cast<std::uint8_t>(40 + p.blue * 175 / 255));
    }
    return image;
}

} // namespace colour_passes_test

using namespace colour_passes_test;
using ColourPassesTest = GpuTest;

// Both ways against the image library's own 8-bit conversions (which
// truncate where the GPU rounds); alpha passes through untouched.
TEST_F(ColourPassesTest, LabBothWaysMatchTheImageLibrary)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes rgb = colourCube();

    SxImageRgbaBytes lab(rgb);
    ASSERT_TRUE(convertRgbToLabGpu(&lab));
    SxImageRgbaBytes cpuLab(rgb.getWidth(), rgb.getHeight());
    rgb.toLabBytes(cpuLab);
    EXPECT_LE(maxByteDifference(lab, cpuLab), 2);

    SxImageRgbaBytes back(cpuLab);
    ASSERT_TRUE(convertLabToRgbGpu(&back));
    SxImageRgbaBytes cpuBack(rgb.getWidth(), rgb.getHeight());
    labBytesToRgbaBytes(cpuBack, cpuLab);
    EXPECT_LE(maxByteDifference(back, cpuBack), 2);
    for (int i = 0; i < rgb.getWidth() * rgb.getHeight(); ++i)
        ASSERT_EQ(back.getData()[i].alpha, rgb.getData()[i].alpha);
}

// There and back returns a photo's colours within 3. One step of a* or b* is
// several levels of a channel near 0 in saturated colours, which 8 bits
// cannot carry back closer: a few such pixels stay within 8.
TEST_F(ColourPassesTest, LabThereAndBackReturnsTheColours)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes rgb = moderateColours(128, 96, 21);
    SxImageRgbaBytes image(rgb);
    ASSERT_TRUE(convertRgbToLabGpu(&image));
    ASSERT_TRUE(convertLabToRgbGpu(&image));
    int beyond = 0, worst = 0;
    for (int i = 0; i < rgb.getWidth() * rgb.getHeight(); ++i)
    {
        const SxRgbaPixel a = rgb.getData()[i], b = image.getData()[i];
        const int e = std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
        beyond += e > 3;
        worst = std::max(worst, e);
    }
    EXPECT_LE(beyond, rgb.getWidth() * rgb.getHeight() / 100);
    EXPECT_LE(worst, 8);
}

// OpenCV's 8-bit Lab has the same scale (L x 255 / 100, a + 128, b + 128);
// each way starts from the same pixels.
TEST_F(ColourPassesTest, LabBothWaysMatchOpenCv)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes rgb = moderateColours(120, 80, 4);
    cv::setNumThreads(0); // OpenCV on this thread: its thread pool never starts
    SxImageRgbaBytes lab(rgb);
    ASSERT_TRUE(convertRgbToLabGpu(&lab));
    cv::Mat cvLab;
    cv::cvtColor(rgbMatOf(rgb), cvLab, cv::COLOR_RGB2Lab);
    EXPECT_LE(colourDifference(lab, cvLab).largest, 3);

    cv::Mat cvRgb;
    cv::cvtColor(cvLab, cvRgb, cv::COLOR_Lab2RGB);
    SxImageRgbaBytes back = imageOfRgbMat(cvLab);
    ASSERT_TRUE(convertLabToRgbGpu(&back));
    EXPECT_LE(colourDifference(back, cvRgb).largest, 3);
}

// Tiles of 256 give exactly what one tile gives.
TEST_F(ColourPassesTest, LabInTilesEqualsLabInOne)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes rgb = makeRandomImage(600, 300, 5);
    SxImageRgbaBytes whole(rgb), tiled(rgb);
    ASSERT_TRUE(convertRgbToLabGpu(&whole));
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(256);
    ASSERT_TRUE(convertRgbToLabGpu(&tiled));
    EXPECT_TRUE(sameBytes(whole, tiled));
    ASSERT_TRUE(convertLabToRgbGpu(&tiled));
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
    ASSERT_TRUE(convertLabToRgbGpu(&whole));
    EXPECT_TRUE(sameBytes(whole, tiled));
}

TEST_F(ColourPassesTest, PixelDarknessOfWhiteBlackAndGreen)
{
    const struct
    {
        std::uint8_t bytes[4];
        float darkness;
    } cases[] = {{{255, 255, 255, 255}, 0.0f}, {{0, 255, 255, 255}, 0.0f}, {{255, 0, 0, 0}, 1.0f},
                 {{255, 0, 255, 0}, 0.1687f}, {{255, 255, 0, 0}, 0.5091f}};
    for (const auto& c : cases)
        EXPECT_NEAR(pixelDarkness(c.bytes), c.darkness, 1.0e-4f) << int(c.bytes[1]) << int(c.bytes[2]);
}

TEST_F(ColourPassesTest, CopyThroughTheGpuKeepsEveryByte)
{
    const SxImageRgbaBytes original = makeRandomImage(37, 23, 11);
    SxImageRgbaBytes image(original);
    ASSERT_TRUE(copyThroughGpu(&image));
    EXPECT_TRUE(sameBytes(image, original));
    SxImageRgbaBytes empty;
    EXPECT_TRUE(copyThroughGpu(&empty));
}

// A worker copies an image through the GPU while the message thread is busy
// and does not dispatch (here: waiting for the worker, as it would wait for
// the GPU render lock). Taking the message-manager lock inside the render
// lock would wait for the message thread for ever.
TEST_F(ColourPassesTest, CopyThroughTheGpuNeverWaitsForTheMessageThread)
{
    auto* messages = juce::MessageManager::getInstance();
    ASSERT_TRUE(messages->isThisTheMessageThread());
    const SxImageRgbaBytes original = makeRandomImage(16, 16, 3);
    SxImageRgbaBytes image(original);
    juce::WaitableEvent finished;
    std::atomic<bool> ok{false};
    std::thread worker([&] {
        const ScopedGpuRender render;
        ok = copyThroughGpu(&image);
        finished.signal();
    });
    const bool done = finished.wait(20000);
    if (!done)
        messages->runDispatchLoopUntil(100); // frees a worker stuck for the lock, so the test can end
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(sameBytes(image, original));
    juce::MessageManager::deleteInstance();
}

TEST_F(ColourPassesTest, ContrastFilterStretchesAboutMidGrey)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes image = makeRandomImage(19, 7, 2);
    SxImageRgbaBytes grey(4, 4);
    grey.fill(SxRgbaPixel::fromArgb(200, 128, 128, 128));
    for (const float contrast : {0.0f, 1.0f, 2.0f, 3.5f})
    {
        GPUImageContrastFilter filter;
        filter.init();
        EXPECT_EQ(filter.getContrast(), 2.0f);
        filter.setContrast(contrast);
        const SxImageRgbaBytes out = drawnOnce(filter, image);
        for (int i = 0; i < image.getWidth() * image.getHeight(); ++i)
        {
            const SxRgbaPixel in = image.getData()[i], got = out.getData()[i];
            auto expected = [&](int c) {
                return std::clamp(static_cast<int>(std::lround(((c / 255.0 - 0.5) * contrast + 0.5) * 255.0)), 0, 255);
            };
            ASSERT_EQ(got.alpha, in.alpha);
            ASSERT_NEAR(got.red, expected(in.red), 1) << contrast;
            ASSERT_NEAR(got.green, expected(in.green), 1);
            ASSERT_NEAR(got.blue, expected(in.blue), 1);
        }
        filter.cleanUp();

        GPUImageContrastFilter second;
        second.init();
        second.setContrast(contrast);
        EXPECT_LE(maxByteDifference(drawnOnce(second, grey), grey), 1) << contrast;
        second.cleanUp();
    }
}
