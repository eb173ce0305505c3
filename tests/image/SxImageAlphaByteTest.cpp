/*
 * Checks the one-byte-per-pixel image by building small masks, running one operation and comparing
 * whole rows with numbers worked out by hand. Literal rows go in through makeMask and come back as
 * vectors through rowOf, so a failed check prints the full row. The cases cover conversion from
 * and to framework images, refused sizes, views on foreign memory, clipped copies, sampling,
 * scaling, bounds and rotation. Many expected values pin rounding down, so a change in the
 * arithmetic shows up as a difference of one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <new>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Builds a mask from rows of values.
std::unique_ptr<SxImageAlphaByte> makeMask(std::initializer_list<std::vector<int>> rows)
{
    // The first row fixes the width, so the list must not be empty and no later row may be
    // shorter, because row[x] is read without a bounds check. Surplus values in a longer row are
    // ignored.
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.begin()->size());
    auto mask = std::make_unique<SxImageAlphaByte>(width, height);
    int y = 0;
    for (const auto& row : rows)
    {
        for (int x = 0; x < width; ++x)
            mask->setValue(x, y, static_cast<std::uint8_t>(row[static_cast<size_t>(x)]));
        ++y;
    }
    return mask;
}

std::vector<int> rowOf(const SxImageAlphaByte& mask, int y)
{
    std::vector<int> values;
    for (int x = 0; x < mask.getWidth(); ++x)
        values.push_back(mask.getValue(x, y));
    return values;
}
} // namespace

TEST(SxImageAlphaByte, GreyFromColourImages)
{
    SxImageRgbaBytes colour(2, 1);
    colour.setPixel(SxRgbaPixel{255, 10, 20, 31}, 0, 0);
    colour.setPixel(SxRgbaPixel{0, 255, 255, 254}, 1, 0);
    const SxImageAlphaByte grey(colour);
    // The grey value is the mean of the three colours, rounded down: (10 + 20 + 31) / 3 = 20 and
    // (255 + 255 + 254) / 3 = 254. The alpha of 0 in the second pixel does not darken it.
    EXPECT_EQ(rowOf(grey, 0), (std::vector<int>{20, 254}));

    juce::Image argb(juce::Image::ARGB, 3, 1, true);
    {
        // The inner scope ends the BitmapData before the image is converted, since some image
        // types only write pixels back when it is destroyed.
        juce::Image::BitmapData bits(argb, juce::Image::BitmapData::readWrite);
        // setARGB stores the components as given, without premultiplying, which is how a pixel
        // with alpha 0 can still hold colour 200. It must convert to 0, while the premultiplied
        // 128 at alpha 128 stays 128 and is not scaled back up to 255.
        reinterpret_cast<juce::PixelARGB*>(bits.getPixelPointer(0, 0))->setARGB(0, 200, 200, 200);
        reinterpret_cast<juce::PixelARGB*>(bits.getPixelPointer(1, 0))->setARGB(128, 128, 128, 128);
        reinterpret_cast<juce::PixelARGB*>(bits.getPixelPointer(2, 0))->setARGB(255, 30, 60, 90);
    }
    EXPECT_EQ(rowOf(SxImageAlphaByte(argb), 0), (std::vector<int>{0, 128, 60}));

    juce::Image rgb(juce::Image::RGB, 1, 1, true);
    rgb.setPixelAt(0, 0, juce::Colour(30, 60, 91));
    EXPECT_EQ(SxImageAlphaByte(rgb).getValue(0, 0), 60);

    juce::Image single(juce::Image::SingleChannel, 1, 1, true);
    single.setPixelAt(0, 0, juce::Colour::fromRGBA(0, 0, 0, 77));
    EXPECT_EQ(SxImageAlphaByte(single).getValue(0, 0), 77);

    const auto back = makeMask({{0, 99}})->toImage();
    EXPECT_EQ(back.getFormat(), juce::Image::ARGB);
    // The three-argument Colour is opaque, so a mask value becomes opaque grey, and 0 becomes
    // opaque black rather than a transparent pixel.
    EXPECT_EQ(back.getPixelAt(1, 0), juce::Colour(99, 99, 99));
    EXPECT_EQ(back.getPixelAt(0, 0), juce::Colour(0, 0, 0));
}

TEST(SxImageAlphaByte, MalformedSizesAreRefusedWithoutAllocating)
{
    // In 32 bits, 70000 x 70000 wraps to 605032704 and INT_MAX x INT_MAX wraps to 1, so a check
    // made on the wrapped product would accept both. INT_MAX x 2 wraps to -2.
    const std::pair<int, int> refused[] = {{-1, 1}, {1, -1}, {INT_MAX, INT_MAX}, {70000, 70000}, {INT_MAX, 2}};
    for (const auto& size : refused)
        EXPECT_THROW(SxImageAlphaByte(size.first, size.second), std::bad_alloc) << size.first << " x " << size.second;

    auto mask = makeMask({{1, 2}, {3, 4}});
    EXPECT_THROW(mask->resizeTo(INT_MAX, INT_MAX, 1), std::bad_alloc);
    EXPECT_EQ(mask->getWidth(), 2); // unchanged after the refusal
    EXPECT_EQ(rowOf(*mask, 1), (std::vector<int>{3, 4}));
}

TEST(SxImageAlphaByte, ViewsNeverFreeTheRowsTheyShow)
{
    std::vector<std::uint8_t> rows{1, 2, 3, 4, 5, 6};
    {
        auto* view = new SxImageAlphaByte();
        // The view starts at the third byte and covers 3, 4, 5, 6 as two rows of two, so (1, 1) is
        // the 6. The fill writes through to the vector, which is why the final check finds 9 in
        // those four places and the first two bytes as they were.
        view->makeViewOf(rows.data() + 2, 2, 2);
        EXPECT_TRUE(view->isView());
        EXPECT_EQ(view->getValue(1, 1), 6);
        view->fill(9);
        view->detachView();
        EXPECT_EQ(view->getData(), nullptr);
        view->release();
    }
    {
        SxImageAlphaByte forgotten; // destroyed while still a view
        forgotten.makeViewOf(rows.data(), 3, 2);
    }
    EXPECT_EQ(rows, (std::vector<std::uint8_t>{1, 2, 9, 9, 9, 9}));
}

TEST(SxImageAlphaByte, CopiesClipToBothImages)
{
    auto source = makeMask({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    // Narrower but taller than the source: two columns and four rows overlap, and rows 4 and 5
    // must keep their 99.
    SxImageAlphaByte narrow(2, 6);
    narrow.fill(99);
    narrow.copyPixelsFrom(source.get());
    EXPECT_EQ(rowOf(narrow, 3), (std::vector<int>{13, 14}));
    EXPECT_EQ(rowOf(narrow, 4), (std::vector<int>{99, 99}));

    SxImageAlphaByte target(4, 4);
    // Right and bottom are inclusive. After truncation the rectangle covers columns 1 to 2 and
    // rows 1 to 3, so target row 0 receives 6 and 7 from source row 1.
    SxFloatRect rect(1.7f, 1.2f, 2.9f, 3.5f);
    target.copyRectFrom(source.get(), rect, {0, 0});
    EXPECT_EQ(rect, SxFloatRect(1, 1, 2, 3)); // truncated in place
    EXPECT_EQ(rowOf(target, 0), (std::vector<int>{6, 7, 0, 0}));
    EXPECT_EQ(rowOf(target, 2), (std::vector<int>{14, 15, 0, 0}));

    SxImageAlphaByte untouched(4, 4);
    SxFloatRect outside(0, 0, 3, 3);
    untouched.copyRectFrom(source.get(), outside, {10, -10});
    EXPECT_EQ(untouched.getBoundsAbove(0), SxFloatRect(4, 4, 0, 0));
}

TEST(SxImageAlphaByte, SamplePixel)
{
    auto mask = makeMask({{0, 255}, {255, 255}});
    EXPECT_EQ(mask->samplePixel(0.5f, 0.0f, 1), 127); // (255 * 128 + 127) >> 8
    // Mode 0 drops the fraction instead of taking the nearest pixel: 0.99 still reads column 0,
    // although column 1 holds 255.
    EXPECT_EQ(mask->samplePixel(0.99f, 0.2f, 0), 0);
    EXPECT_EQ(mask->samplePixel(-4.0f, 9.0f, 3), 255);
    for (int mode : {0, 1, 2, 3})
        EXPECT_EQ(mask->samplePixel(1.0f, 0.0f, mode), 255) << mode;
    std::uint8_t out = 0;
    EXPECT_EQ(*mask->samplePixel(out, 0.0f, 1.0f, 2), 255);
}

TEST(SxImageAlphaByte, DrawScaledAndResize)
{
    // Equal sizes are a straight copy in every mode, even those that draw nothing.
    auto source = makeMask({{1, 2, 3}, {4, 5, 6}});
    for (int mode : {0, 1, 2, 3, 4, 5, 50})
    {
        SxImageAlphaByte target(3, 2);
        // Both rectangles have inclusive corners, so 0 to 2 by 0 to 1 is the whole 3 x 2 image.
        // The target is truncated in place, 0.9 to 0 and 2.9 to 2, which makes the sizes equal.
        SxFloatRect from(0, 0, 2, 1), to(0.9f, 0, 2.9f, 1);
        target.drawScaled(source.get(), from, to, mode);
        EXPECT_EQ(rowOf(target, 1), (std::vector<int>{4, 5, 6})) << mode;
        EXPECT_EQ(to, SxFloatRect(0, 0, 2, 1));
    }

    // Mode 4 averages areas when shrinking and interpolates when enlarging.
    struct Case
    {
        std::vector<int> before;
        int newWidth, mode;
        std::vector<int> after;
    };
    // Enlarging 2 to 4 samples at 0, 0.5, 1 and 1.5. Interpolation gives 127 at 0.5 and holds the
    // last pixel at 1.5, while modes 0 and 3 drop the fraction. Shrinking 4 to 2 in mode 1 samples
    // only columns 0 and 2, hence two zeros, where averaging gives (0 + 255) / 2 = 127. Mode 50
    // draws nothing, so the resized image stays 0.
    const Case cases[] = {
        {{0, 255, 0, 255}, 2, 4, {127, 127}},
        {{0, 255, 0, 255}, 2, 3, {127, 127}},
        {{0, 255, 0, 255}, 2, 1, {0, 0}},
        {{0, 255}, 4, 4, {0, 127, 255, 255}},
        {{0, 255}, 4, 1, {0, 127, 255, 255}},
        {{0, 255}, 4, 3, {0, 0, 255, 255}},
        {{0, 255}, 4, 0, {0, 0, 255, 255}},
        {{7, 255}, 3, 50, {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        auto mask = std::make_unique<SxImageAlphaByte>(static_cast<int>(c.before.size()), 1);
        for (int x = 0; x < mask->getWidth(); ++x)
            mask->setValue(x, 0, static_cast<std::uint8_t>(c.before[static_cast<size_t>(x)]));
        mask->resizeTo(c.newWidth, 1, c.mode);
        EXPECT_EQ(mask->getWidth(), c.newWidth);
        EXPECT_EQ(rowOf(*mask, 0), c.after) << "mode " << c.mode << " to width " << c.newWidth;
    }
}

TEST(SxImageAlphaByte, BoundsFillsAndFloatMaps)
{
    auto mask = std::make_unique<SxImageAlphaByte>(5, 4);
    // With no pixel above the threshold, left and top equal the image size and right and bottom
    // are 0, an inverted rectangle that stands for "nothing found".
    EXPECT_EQ(mask->getBoundsAbove(0), SxFloatRect(5, 4, 0, 0));
    mask->fillRect({1, 2, 3.9f, 2}, 200);
    EXPECT_EQ(mask->getBoundsAbove(0), SxFloatRect(1, 2, 3, 2));
    // The comparison is strict: pixels of exactly 200 are not above 200.
    EXPECT_EQ(mask->getBoundsAbove(200), SxFloatRect(5, 4, 0, 0));
    mask->fillRect({3, 0, 2, 3}, 9); // right below left: nothing
    EXPECT_EQ(mask->getBoundsAbove(0), SxFloatRect(1, 2, 3, 2));

    const float map[] = {-0.5f, 0.5f, 1.0f, 2.0f};
    SxImageAlphaByte fromMap(3, 2);
    fromMap.fill(42);
    // The map is two values wide, so the third column keeps its 42. Values are limited to 0 to 1
    // and then scaled with the fraction dropped: 0.5 x 255 = 127.5 becomes 127, and 2.0 becomes
    // 255.
    fromMap.copyFromFloatMap(map, 2, 2);
    EXPECT_EQ(rowOf(fromMap, 0), (std::vector<int>{0, 127, 42}));
    EXPECT_EQ(rowOf(fromMap, 1), (std::vector<int>{255, 255, 42}));
}

TEST(SxImageAlphaByte, Rotations)
{
    auto mask = makeMask({{1, 2, 3}, {4, 5, 6}});
    mask->rotateClockwise();
    ASSERT_EQ(mask->getWidth(), 2);
    ASSERT_EQ(mask->getHeight(), 3);
    EXPECT_EQ(rowOf(*mask, 0), (std::vector<int>{4, 1})); // top-right is the old top-left
    EXPECT_EQ(rowOf(*mask, 2), (std::vector<int>{6, 3}));
    mask->rotateCounterClockwise();
    EXPECT_EQ(rowOf(*mask, 0), (std::vector<int>{1, 2, 3}));
    mask->rotate180();
    EXPECT_EQ(rowOf(*mask, 0), (std::vector<int>{6, 5, 4}));
    EXPECT_EQ(rowOf(*mask, 1), (std::vector<int>{3, 2, 1}));
}
