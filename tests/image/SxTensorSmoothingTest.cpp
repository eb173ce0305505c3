#include <gtest/gtest.h>

#include <memory>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxTensorField.h"
#include "tests/support/TestImages.h"

TEST(SxTensorSmoothing, FlatColourThroughTheDirections)
{
    // Each direction adds its mean divided by the number of directions,
    // truncated: six directions turn 200 into 198; a step of 50 walks eight
    // directions, each adding 200 / 7.2 (27.8, truncated with the running
    // total), so the colour comes out brighter.
    struct Case
    {
        float directionStep;
        int value, expected;
    };
    const Case cases[] = {{60.0f, 200, 198}, {50.0f, 200, 216}, {60.0f, 0, 0}, {90.0f, 255, 252}};
    for (const auto& c : cases)
    {
        auto image = filledImage(9, 7, SxRgbaPixel{99, std::uint8_t(c.value), std::uint8_t(c.value), std::uint8_t(c.value)});
        const SxTensorField field = computeDiffusionTensors(image.get(), 1.75f, 0.0f, false, true);
        image->smoothAnisotropic(2.25f, 1.1f, c.directionStep, 1.0f, &field, nullptr);
        for (auto [x, y] : {std::pair{0, 0}, {4, 3}, {8, 6}})
            EXPECT_EQ(image->getPixel(x, y), (SxRgbaPixel{99, std::uint8_t(c.expected), std::uint8_t(c.expected),
                                                         std::uint8_t(c.expected)}))
                << c.directionStep << " " << c.value << " at " << x << "," << y;
    }
}

TEST(SxTensorSmoothing, ZeroLengthStreamlinesKeepTheirColour)
{
    auto image = std::make_unique<SxImageRgbaBytes>(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            image->setPixel(SxRgbaPixel{255, std::uint8_t(40 * x), std::uint8_t(40 * y), 90}, x, y);
    const std::unique_ptr<SxImageRgbaBytes> original(image->clone());

    // A mask of 0 means no streamline at all.
    SxImageAlphaByte none(6, 6);
    image->smoothAnisotropic(2.25f, 1.1f, 60.0f, 1.0f, nullptr, &none);
    EXPECT_TRUE(image->equals(*original));
    // So does an amplitude of 0.
    image->smoothAnisotropic(0.0f, 1.1f, 60.0f, 1.0f);
    EXPECT_TRUE(image->equals(*original));

    // Half a mask: the masked half keeps its colours, the other is smoothed.
    SxImageAlphaByte half(6, 6);
    half.fillRect(SxFloatRect(3, 0, 5, 5), 255);
    image->smoothAnisotropic(20.0f, 1.1f, 60.0f, 1.0f, nullptr, &half);
    EXPECT_EQ(image->getPixel(1, 2), original->getPixel(1, 2));
    EXPECT_NE(image->getPixel(4, 2), original->getPixel(4, 2));
}

TEST(SxTensorSmoothing, StreamlinesFollowTheEdges)
{
    // Vertical stripes: the field's directions run along the edges, so a
    // long smoothing keeps dark columns dark and light columns light.
    auto image = std::make_unique<SxImageRgbaBytes>(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const std::uint8_t v = (x / 10) % 2 == 0 ? 30 : 220;
            image->setPixel(SxRgbaPixel{255, v, v, v}, x, y);
        }
    image->smoothAnisotropic(8.0f, 1.1f, 60.0f, 1.0f);
    EXPECT_LT(image->getPixel(9, 20).red, 60);
    EXPECT_GT(image->getPixel(10, 20).red, 190);
    EXPECT_EQ(image->getPixel(9, 20).alpha, 255);
}

TEST(SxTensorSmoothing, DiffusionKeepsFlatValuesAndSmoothsAlongEdges)
{
    // One value everywhere: every difference is 0, nothing moves; 0 enters
    // as 255 and comes back as 0.
    for (int v : {0, 140, 255})
    {
        SxImageAlphaByte m(30, 20);
        m.fill(std::uint8_t(v));
        m.diffuseAlongTensors(1.0f);
        for (int i = 0; i < 30 * 20; ++i)
            ASSERT_EQ(m.getData()[i], v);
    }

    // A noisy pixel on a vertical edge is smoothed with its column, and the
    // edge itself stays sharp.
    SxImageAlphaByte edge(32, 32);
    edge.fillRect(SxFloatRect(16, 0, 31, 31), 200);
    edge.setValue(16, 16, 120);
    edge.diffuseAlongTensors(20.0f);
    EXPECT_GT(edge.getValue(16, 16), 130);
    EXPECT_GT(edge.getValue(17, 5), 190);
    EXPECT_LT(edge.getValue(14, 5), 10);

    // The colour form works per channel and keeps alpha.
    auto colour = filledImage(12, 10, SxRgbaPixel{33, 10, 20, 30});
    colour->diffuseAlongTensors(1.0f);
    EXPECT_EQ(colour->getPixel(5, 5), (SxRgbaPixel{33, 10, 20, 30}));
}

TEST(SxTensorSmoothing, TheSameBytesOnAnyNumberOfThreads)
{
    const auto photo = patternImage(257, 190, 7);
    const SxTensorField field = computeDiffusionTensors(photo.get(), 1.75f, 0.0f, false, true);
    std::unique_ptr<SxImageRgbaBytes> first;
    for (const int threads : {1, 4, 8})
    {
        sxSetWorkerThreadCount(threads);
        std::unique_ptr<SxImageRgbaBytes> smoothed(photo->clone());
        smoothed->smoothAnisotropic(1.8f, 1.1f, 60.0f, 1.0f, &field, nullptr);
        if (first == nullptr)
            first = std::move(smoothed);
        else
            EXPECT_TRUE(smoothed->equals(*first)) << threads << " threads";
    }
    sxSetWorkerThreadCount(0);
    EXPECT_FALSE(first->equals(*photo));
}
