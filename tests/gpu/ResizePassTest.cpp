/*
 * Checks resizeGpu against a plain CPU resampler and against OpenCV's linear resize. Each
 * comparison goes through resized, which works on a copy, so one source serves many sizes. The
 * texture size limit is set inside the tests to repeat the comparison in tiles. Blended results
 * may differ by one level, while nearest results must match byte for byte.
 */
#include "tests/gpu/GpuTestSupport.h"

#include <cmath>
#include <limits>

#include <opencv2/imgproc.hpp>

#include "gpu/passes/ResizePass.h"
#include "tests/gpu/OpenCvImages.h"

namespace resize_pass_test
{
// Pixel-centre resampling in plain float: output pixel x sits at source
// position (x + 0.5) x sourceWidth / width - 0.5, edges clamped; bilinear
// blends the four pixels around it, nearest takes the one it falls in.
SxImageRgbaBytes referenceResize(const SxImageRgbaBytes& source, int width, int height, bool nearest)
{
    SxImageRgbaBytes out(width, height);
    // These are source pixels per output pixel: 4 when 300 shrinks to 75, one third when it grows
    // to 900.
    const double sx = double(source.getWidth()) / width, sy = double(source.getHeight()) / height;
    auto at = [&](int x, int y) {
        return source.getPixel(std::clamp(x, 0, source.getWidth() - 1), std::clamp(y, 0, source.getHeight() - 1));
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const double px = (x + 0.5) * sx, py = (y + 0.5) * sy;
            if (nearest)
            {
                // The position is never negative here, so the cast rounds down. At scale 3, output
                // pixels 0, 1 and 2 fall at 0.17, 0.5 and 0.83 and all take source pixel 0.
                out.setPixel(at(int(px), int(py)), x, y);
                continue;
            }
            const double fx = px - 0.5, fy = py - 0.5;
            // floor matters at the left and top edges. Enlarging by 3 puts output pixel 0 at
            // -0.33, so x0 is -1 and ax 0.67; a cast would give x0 = 0 and a negative weight. Both
            // neighbours then clamp to pixel 0.
            const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
            const double ax = fx - x0, ay = fy - y0;
            // Each channel, alpha included, is blended by itself, without weighting colour by
            // alpha. A shrink still reads only four pixels: at factor 4, output 0 sits at 1.5 and
            // mixes columns 1 and 2 equally.
            auto blend = [&](auto channel) {
                const double top = channel(at(x0, y0)) * (1 - ax) + channel(at(x0 + 1, y0)) * ax;
                const double bottom = channel(at(x0, y0 + 1)) * (1 - ax) + channel(at(x0 + 1, y0 + 1)) * ax;
                return static_cast<std::uint8_t>(std::lround(top * (1 - ay) + bottom * ay));
            };
            out.setPixel(SxRgbaPixel::fromArgb(blend([](SxRgbaPixel p) { return double(p.alpha); }),
                                               blend([](SxRgbaPixel p) { return double(p.red); }),
                                               blend([](SxRgbaPixel p) { return double(p.green); }),
                                               blend([](SxRgbaPixel p) { return double(p.blue); })),
                         x, y);
        }
    return out;
}

SxImageRgbaBytes resized(const SxImageRgbaBytes& source, int width, int height, int mode)
{
    // resizeGpu replaces the image it is given, hence the copy. A failure is reported with EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    SxImageRgbaBytes image(source);
    EXPECT_TRUE(resizeGpu(&image, SxStrokePoint(float(width), float(height)), mode));
    return image;
}
} // namespace resize_pass_test

using namespace resize_pass_test;
using ResizePassTest = GpuTest;

// Shrinking and enlarging, by the same or by different factors per axis, in
// one tile and in tiles of 256 (where each output tile must read exactly its
// own source region): all as the plain reference.
TEST_F(ResizePassTest, BilinearAsThePixelCentreReferenceInOneTileAndInMany)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = makeRandomImage(300, 200, 4);
    // The third size shrinks the width and enlarges the height, the fourth does the opposite, and
    // the last keeps the size, where resampling must give the source back.
    const struct
    {
        int width, height;
    } sizes[] = {{75, 50}, {900, 600}, {130, 520}, {620, 90}, {300, 200}};
    for (const int limit : {0, 256})
    {
        // With a limit of 256 even the 300-pixel-wide source does not fit in one texture.
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(limit);
        for (const auto& s : sizes)
        {
            const SxImageRgbaBytes got = resized(source, s.width, s.height, 1);
            EXPECT_LE(maxByteDifference(got, referenceResize(source, s.width, s.height, false)), 1)
                << s.width << " x " << s.height << " limit " << limit;
        }
    }
}

// Type 2 takes the nearest pixel when enlarging (scale 3); type 1 and any
// shrink blend.
TEST_F(ResizePassTest, NearestOnlyWhenEnlargingWithTypeTwo)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = makeRandomImage(100, 100, 8);
    // Nearest only copies pixels, so there is no rounding to allow for.
    EXPECT_TRUE(sameBytes(resized(source, 300, 300, 2), referenceResize(source, 300, 300, true)));
    EXPECT_LE(maxByteDifference(resized(source, 300, 300, 1), referenceResize(source, 300, 300, false)), 1);
    EXPECT_LE(maxByteDifference(resized(source, 50, 50, 2), referenceResize(source, 50, 50, false)), 1);
    // Now the 300 x 300 result is over the limit while the source still fits.
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(256);
    EXPECT_TRUE(sameBytes(resized(source, 300, 300, 2), referenceResize(source, 300, 300, true)));
}

TEST_F(ResizePassTest, LinearMatchesOpenCv)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = photoLikeImage(400, 300);
    cv::setNumThreads(0); // OpenCV on this thread: its thread pool never starts
    for (const auto& [w, h] : {std::pair{100, 75}, std::pair{1000, 750}, std::pair{250, 410}})
    {
        cv::Mat expected;
        // cv::Size takes the width first, and the zero factors make OpenCV derive the scale from
        // that size. Its linear mode also samples at pixel centres and does not average when
        // shrinking by these factors. The mats have no alpha, so only colour is compared.
        cv::resize(rgbMatOf(source), expected, cv::Size(w, h), 0, 0, cv::INTER_LINEAR);
        EXPECT_LE(colourDifference(resized(source, w, h, 1), expected).largest, 1) << w << " x " << h;
    }
}

TEST_F(ResizePassTest, RefusesSizesWithoutPixelsAndLeavesTheImage)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes original = makeRandomImage(20, 10, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The cases are a zero width, a height below one whole pixel, a negative width and NaN. NaN is
    // false in every ordered comparison, so a test of the form "less than 1" alone would let it
    // through.
    for (const auto& size : {SxStrokePoint(0.0f, 10.0f), SxStrokePoint(10.0f, 0.5f), SxStrokePoint(-4.0f, 4.0f),
                             SxStrokePoint(nan, 5.0f)})
    {
        SxImageRgbaBytes image(original);
        EXPECT_FALSE(resizeGpu(&image, size, 1)) << size.x << " x " << size.y;
        EXPECT_TRUE(sameBytes(image, original));
    }
    // An image without pixels has nothing to sample, so even a valid target size is refused.
    SxImageRgbaBytes empty;
    EXPECT_FALSE(resizeGpu(&empty, SxStrokePoint(5.0f, 5.0f), 1));
}
