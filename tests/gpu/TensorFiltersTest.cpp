#include "tests/gpu/GpuTestSupport.h"

#include <cmath>

#include <opencv2/imgproc.hpp>

#include "gpu/filters/GPUImageTensors.h"
#include "gpu/passes/TensorPasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxTensorField.h"

namespace
{
constexpr float pi = 3.14159265f;

// Grey stripes of the given period whose lines run along angle (radians, rows
// downwards), or rings around the centre when rings is set.
SxImageRgbaBytes makePattern(int width, int height, float angle, bool rings, float period = 14.0f)
{
    SxImageRgbaBytes image(width, height);
    const float nx = -std::sin(angle), ny = std::cos(angle);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float dx = x - width * 0.5f, dy = y - height * 0.5f;
            const float along = rings ? std::sqrt(dx * dx + dy * dy) : x * nx + y * ny;
            const auto v = static_cast<std::uint8_t>(127.5f + 120.0f * std::sin(along / period * 2.0f * pi));
            image.setPixel(SxRgbaPixel::fromArgb(255, v, v, v), x, y);
        }
    return image;
}

// The edge angle in [0, pi) a tensor-image pixel holds, and its coherence.
float angleOf(SxRgbaPixel p, float& coherence)
{
    coherence = p.blue / 255.0f;
    float a = std::atan2(p.green / 127.5f - 1.0f, p.red / 127.5f - 1.0f);
    return a < 0.0f ? a + pi : a;
}

// How far apart two undirected angles are, in degrees (0 .. 90).
float angleDistance(float a, float b)
{
    float d = std::fmod(std::abs(a - b), pi);
    return std::min(d, pi - d) * 180.0f / pi;
}

// The angle of the major eigenvector of (a b; b c).
float majorAngle(float a, float b, float c)
{
    float angle = 0.5f * std::atan2(2.0f * b, a - c);
    return angle < 0.0f ? angle + pi : angle;
}

class TensorChainTest : public GpuTest
{
};
} // namespace

TEST(TensorBlurSettings, SpreadAndPassesFollowTheBlur)
{
    struct Case
    {
        float blur, spread;
        int passes;
    };
    for (const Case c : {Case{12.0f, 1.5f, 1}, Case{13.0f, 0.65f, 2}, Case{30.0f, 1.5f, 4}, Case{0.0f, 0.0f, 1}})
    {
        float spread = -1.0f;
        int passes = -1;
        GPUImageBlurTensors::settingsFor(c.blur, spread, passes);
        EXPECT_NEAR(spread, c.spread, 1e-6f) << c.blur;
        EXPECT_EQ(passes, c.passes) << c.blur;
    }
}

// The margin covers the pre-blur even where the blur-based margin is small.
TEST(TensorBlurSettings, MarginCoversThePreBlur)
{
    EXPECT_GE(tensorAnglesMargin(20.0f, 0.0f, 1000, 667), 2.0 * 20.0 + 2.0);
    EXPECT_NEAR(tensorAnglesMargin(0.0f, 12.0f, 1024, 700), 29.0, 1e-9);
}

TEST_F(TensorChainTest, WorkingSizeMakesTheLongerSide1000)
{
    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
    };
    for (const Case c : {Case{300, 200, 1000, 667}, Case{2000, 1000, 1000, 500}, Case{200, 300, 667, 1000}})
    {
        SxImageRgbaBytes image = makePattern(c.width, c.height, 0.3f, false);
        ASSERT_TRUE(computeTensorAnglesGpu(&image, 1.5f, 4.0f, false));
        EXPECT_EQ(image.getWidth(), c.expectedWidth);
        EXPECT_EQ(image.getHeight(), c.expectedHeight);
    }
    SxImageRgbaBytes kept = makePattern(120, 80, 0.3f, false);
    ASSERT_TRUE(computeTensorAnglesGpu(&kept, 0.0f, 4.0f, true));
    EXPECT_EQ(kept.getWidth(), 120);
    EXPECT_EQ(kept.getHeight(), 80);
}

// Stripes at five angles and rings: where the field is coherent the GPU's
// edge direction lies within 5 degrees of the truth, of the image library's
// structure tensors and of OpenCV's eigenvectors.
TEST_F(TensorChainTest, AnglesFollowStripesAndRings)
{
    constexpr int size = 160;
    struct Case
    {
        float angle;
        bool rings;
    };
    for (const Case c : {Case{0.0f, false}, Case{0.4f, false}, Case{1.1f, false}, Case{pi / 2.0f, false},
                         Case{2.5f, false}, Case{0.0f, true}})
    {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << (c.rings ? " rings" : ""));
        const SxImageRgbaBytes source = makePattern(size, size, c.angle, c.rings);
        SxImageRgbaBytes field(source);
        ASSERT_TRUE(computeTensorAnglesGpu(&field, 1.5f, 12.0f, true));

        SxImageAlphaByte grey(size, size);
        source.extractChannel(&grey, 1);
        const SxTensorField cpu = computeStructureTensors(&grey);
        cv::Mat mat(size, size, CV_8UC1, grey.getRowPointer(0), static_cast<size_t>(grey.getWidth()));
        cv::Mat blurred, eigen;
        cv::GaussianBlur(mat, blurred, cv::Size(0, 0), 1.0);
        cv::cornerEigenValsAndVecs(blurred, eigen, 7, 3);

        int checked = 0, offTruth = 0, offCpu = 0, offCv = 0;
        for (int y = 12; y < size - 12; y += 3)
            for (int x = 12; x < size - 12; x += 3)
            {
                const float dx = x - size * 0.5f, dy = y - size * 0.5f;
                if (c.rings && dx * dx + dy * dy < 400.0f)
                    continue; // the centre has no single direction
                float coherence = 0.0f;
                const float gpu = angleOf(field.getPixel(x, y), coherence);
                if (coherence < 0.5f)
                    continue;
                ++checked;
                const float truth = c.rings ? std::atan2(dy, dx) + pi / 2.0f : c.angle;
                offTruth += angleDistance(gpu, truth) > 5.0f;
                offCpu += angleDistance(gpu, majorAngle(cpu.a(x, y), cpu.b(x, y), cpu.c(x, y))) > 5.0f;
                const cv::Vec6f e = eigen.at<cv::Vec6f>(y, x);
                offCv += angleDistance(gpu, std::atan2(e[3], e[2]) + pi / 2.0f) > 5.0f;
            }
        EXPECT_GT(checked, 300);
        // Nine in ten: the tensor terms are bytes, so weak slopes near the
        // crests and the tightest rings lean by a few degrees more.
        EXPECT_LE(offTruth, checked / 10);
        EXPECT_LE(offCpu, checked / 10);
        EXPECT_LE(offCv, checked / 10);
    }
}

TEST_F(TensorChainTest, FlatImageHasNoCoherence)
{
    SxImageRgbaBytes image(64, 48);
    image.fill(SxRgbaPixel::fromArgb(255, 90, 90, 90));
    ASSERT_TRUE(computeTensorAnglesGpu(&image, 1.5f, 4.0f, true));
    for (int y = 0; y < 48; y += 7)
        for (int x = 0; x < 64; x += 7)
        {
            EXPECT_EQ(image.getPixel(x, y).blue, 0);
            EXPECT_EQ(image.getPixel(x, y).alpha, 255);
        }
}

// Tiles of 256 (with the pre-blur's and the tensor blur's reach) give what
// one tile gives.
TEST_F(TensorChainTest, TiledEqualsUntiled)
{
    for (const float tensorBlur : {4.0f, 30.0f})
    {
        const SxImageRgbaBytes source = makeOpaqueRandomImage(600, 420, 7);
        SxImageRgbaBytes whole(source), tiled(source);
        ASSERT_TRUE(computeTensorAnglesGpu(&whole, 6.0f, tensorBlur, true));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(256);
        ASSERT_TRUE(computeTensorAnglesGpu(&tiled, 6.0f, tensorBlur, true));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
        EXPECT_LE(maxByteDifference(whole, tiled), 1) << tensorBlur;
    }
}
