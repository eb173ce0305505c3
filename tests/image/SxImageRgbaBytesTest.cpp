#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// A small image whose pixels all differ: (x, y) is {200 + y, 40 x, 50 y, 10 x + y}.
SxImageRgbaBytes* makeRamp(int width, int height)
{
    auto* image = new SxImageRgbaBytes(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->setPixel(SxRgbaPixel{std::uint8_t(200 + y), std::uint8_t(40 * x), std::uint8_t(50 * y),
                                        std::uint8_t(10 * x + y)},
                            x, y);
    return image;
}
} // namespace

TEST(SxImageRgbaBytes, NamesComeFromOneCounterAcrossThreads)
{
    const int next = SxImageRgbaBytes::peekNextImageNumber();
    SxImageRgbaBytes empty; // the default constructor takes a number too
    SxImageRgbaBytes sized(2, 2);
    EXPECT_EQ(empty.getName(), juce::String(next));
    EXPECT_EQ(sized.getName(), juce::String(next + 1));
    EXPECT_EQ(empty.getReferenceCount(), 1);

    std::vector<std::vector<juce::String>> names(4);
    std::vector<std::thread> threads;
    for (auto& list : names)
        threads.emplace_back([&list] {
            for (int i = 0; i < 500; ++i)
                list.push_back(SxImageRgbaBytes().getName());
        });
    for (auto& t : threads)
        t.join();
    std::set<juce::String> unique;
    for (const auto& list : names)
        unique.insert(list.begin(), list.end());
    EXPECT_EQ(unique.size(), 2000u);
}

TEST(SxImageRgbaBytes, ConstructorsOwnOrWrapPixels)
{
    const SxImageRgbaBytes empty;
    EXPECT_EQ(empty.getData(), nullptr);
    EXPECT_EQ(empty.getWidth(), 0);
    EXPECT_FALSE(empty.ownsPixels());

    const SxImageRgbaBytes zeroed(3, 2);
    EXPECT_TRUE(zeroed.ownsPixels());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(zeroed.getPixel(x, y).toWord(), 0u);

    std::unique_ptr<SxImageRgbaBytes> ramp(makeRamp(3, 2));
    const SxImageRgbaBytes copied(*ramp);
    const SxImageRgbaBytes fromPointer(ramp.get());
    std::unique_ptr<SxImageRgbaBytes> cloned(ramp->clone());
    const SxImageRgbaBytes* copies[] = {&copied, &fromPointer, cloned.get()};
    for (const SxImageRgbaBytes* copy : copies)
    {
        EXPECT_TRUE(copy->equals(*ramp));
        EXPECT_NE(copy->getName(), ramp->getName());
    }
    // Each copy has pixels of its own: a change to the original leaves them.
    const SxRgbaPixel before = ramp->getPixel(0, 0);
    ramp->setPixel(SxRgbaPixel::fromWord(~before.toWord()), 0, 0);
    for (const SxImageRgbaBytes* copy : copies)
        EXPECT_EQ(copy->getPixel(0, 0), before);

    std::vector<SxRgbaPixel> buffer(6);
    {
        SxImageRgbaBytes wrapped(3, 2, buffer.data());
        EXPECT_FALSE(wrapped.ownsPixels());
        wrapped.setPixel(SxRgbaPixel{1, 2, 3, 4}, 2, 1);
    } // destroying the wrapper leaves the caller's buffer alone
    EXPECT_EQ(buffer[5], (SxRgbaPixel{1, 2, 3, 4}));
}

// Sizes from outside are checked in 64 bits against one cap before anything
// is allocated: under ASan an attempted huge allocation would abort the test.
TEST(SxImageRgbaBytes, MalformedSizesAreRefusedWithoutAllocating)
{
    const std::pair<int, int> refused[] = {
        {-1, 5}, {5, -1}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {65536, 65536}, {100000, 3000}, {INT_MAX, 1}};
    for (const auto& size : refused)
    {
        EXPECT_FALSE(sxIsAcceptableImageSize(size.first, size.second));
        EXPECT_THROW(SxImageRgbaBytes(size.first, size.second), std::bad_alloc)
            << size.first << " x " << size.second;
    }
    EXPECT_TRUE(sxIsAcceptableImageSize(16384, 16384));
    EXPECT_FALSE(sxIsAcceptableImageSize(16384, 16385));

    const SxImageRgbaBytes noPixels(0, 7);
    EXPECT_EQ(noPixels.getData(), nullptr);
    EXPECT_EQ(noPixels.getPixel(0, 0).toWord(), 0u);
}

TEST(SxImageRgbaBytes, PixelAccessOutsideTheImage)
{
    std::unique_ptr<SxImageRgbaBytes> image(makeRamp(4, 3));
    EXPECT_EQ(image->getPixel(-1, 0).toWord(), 0u);
    EXPECT_EQ(image->getPixel(4, 0).toWord(), 0u);
    EXPECT_EQ(image->getPixel(0, 3).toWord(), 0u);
    EXPECT_EQ(image->getPixel(3, 2), (SxRgbaPixel{202, 120, 100, 32}));

    SxRgbaPixel out{9, 9, 9, 9};
    image->getPixelIfInside(out, 4, 0);
    EXPECT_EQ(out, (SxRgbaPixel{9, 9, 9, 9}));
    image->getPixelIfInside(out, 1, 0);
    EXPECT_EQ(out, image->getPixel(1, 0));

    EXPECT_EQ(image->getLineStride(), 16);
    // Row 2 starts at pixel (0, 2): what is written there is read back as that pixel.
    const SxRgbaPixel marker{7, 8, 9, 10};
    std::memcpy(image->getRowPointer(2), &marker, sizeof(marker));
    EXPECT_EQ(image->getPixel(0, 2), marker);
    EXPECT_EQ(SxImageRgbaBytes(640, 480, nullptr).getBounds(), SxFloatRect(0, 0, 640, 480));
}

TEST(SxImageRgbaBytes, EqualsComparesEveryByte)
{
    std::unique_ptr<SxImageRgbaBytes> a(makeRamp(4, 3));
    SxImageRgbaBytes b(*a);
    EXPECT_TRUE(a->equals(b));
    auto p = b.getPixel(1, 1);
    p.alpha ^= 1;
    b.setPixel(p, 1, 1);
    EXPECT_FALSE(a->equals(b));
    EXPECT_FALSE(a->equals(SxImageRgbaBytes(3, 4)));
}

TEST(SxImageRgbaBytes, SamplePixelInEveryMode)
{
    std::unique_ptr<SxImageRgbaBytes> image(makeRamp(4, 3));
    for (int mode : {0, 1, 2, 3, 7})
    {
        SCOPED_TRACE(mode);
        // Positions are clamped into the image.
        EXPECT_EQ(image->samplePixel(-5, -5, mode), image->getPixel(0, 0));
        EXPECT_EQ(image->samplePixel(4 + 3, 0, mode), image->getPixel(3, 0));
        EXPECT_EQ(image->samplePixel(100, 100, mode), image->getPixel(3, 2));
        // At whole positions every mode gives the pixel itself.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(image->samplePixel(float(x), float(y), mode), image->getPixel(x, y)) << x << "," << y;
    }
    EXPECT_EQ(image->samplePixel(2.9f, 0.99f, 0), image->getPixel(2, 0));

    // Bilinear halfway between opaque black and opaque white truncates to 127.
    SxImageRgbaBytes pair(2, 1);
    pair.setPixel(SxRgbaPixel{255, 0, 0, 0}, 0, 0);
    pair.setPixel(SxRgbaPixel{255, 255, 255, 255}, 1, 0);
    EXPECT_EQ(pair.samplePixel(0.5f, 0.0f, 1), (SxRgbaPixel{255, 127, 127, 127}));
    // Bicubic overshoot is clamped into a byte; the smooth cubic stays in range.
    SxImageRgbaBytes step(4, 1);
    step.fill(SxRgbaPixel{255, 0, 0, 0});
    step.setPixel(SxRgbaPixel{255, 255, 255, 255}, 2, 0);
    step.setPixel(SxRgbaPixel{255, 255, 255, 255}, 3, 0);
    const auto bicubic = step.samplePixel(1.5f, 0.0f, 2);
    EXPECT_EQ(bicubic.red, 128);
    const auto smooth = step.samplePixel(1.5f, 0.0f, 3);
    EXPECT_EQ(smooth.red, 128);
}
