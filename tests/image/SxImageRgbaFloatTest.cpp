/*
 * Checks construction, pixel access and copying for SxImageRgbaFloat. Images are filled by
 * fillTraceable, so that a copied pixel tells its original position and, through the tag, its
 * image. The copy tests then compare pixels at the edges of the expected area, including sizes
 * that do not match, rectangles that reach outside and a copy within one image.
 */
#include <gtest/gtest.h>

#include <new>

#include "image/SxImageRgbaFloat.h"

namespace
{
// Pixel (x, y) holds (x, y, 10 x + y, tag) so every copy can be traced.
void fillTraceable(SxImageRgbaFloat& image, float tag)
{
    // The tag is the only thing that separates pixels at the same position in two images, such as
    // (0, 0, 0, 1) and (0, 0, 0, 2).
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            image.setPixel({float(x), float(y), float(10 * x + y), tag}, x, y);
}
} // namespace

TEST(SxImageRgbaFloat, ConstructionAndAccess)
{
    const SxImageRgbaFloat empty;
    EXPECT_EQ(empty.getData(), nullptr);
    EXPECT_FALSE(empty.ownsPixels());
    EXPECT_EQ(empty.getPixel(0, 0), SxRgbaFloatPixel{});

    SxImageRgbaFloat image(3, 2);
    EXPECT_TRUE(image.ownsPixels());
    EXPECT_EQ(image.getReferenceCount(), 1);
    EXPECT_EQ(image.getPixel(2, 1), SxRgbaFloatPixel{});
    fillTraceable(image, 1.0f);
    EXPECT_EQ(image.getPixel(2, 1), (SxRgbaFloatPixel{2, 1, 21, 1}));
    // The row pointer counts in whole pixels, so index 2 is column 2.
    EXPECT_EQ(image.getRowPointer(1)[2], image.getPixel(2, 1));

    // Outside: zeros, and getPixelIfInside leaves its output alone.
    for (auto [x, y] : {std::pair{3, 0}, {-1, 0}, {0, 2}, {0, -1}})
    {
        EXPECT_EQ(image.getPixel(x, y), SxRgbaFloatPixel{});
        // Sevens stand for an untouched output, because zeros could not be told from a pixel that
        // was written as empty.
        SxRgbaFloatPixel out{7, 7, 7, 7};
        image.getPixelIfInside(out, x, y);
        EXPECT_EQ(out, (SxRgbaFloatPixel{7, 7, 7, 7}));
    }
    SxRgbaFloatPixel out{};
    image.getPixelIfInside(out, 1, 1);
    EXPECT_EQ(out, (SxRgbaFloatPixel{1, 1, 11, 1}));

    SxImageRgbaFloat* copy = image.clone();
    EXPECT_EQ(copy->getPixel(2, 1), image.getPixel(2, 1));
    // Saved before the clone is cleared; if the two shared a buffer, the image would read zero
    // afterwards.
    const SxRgbaFloatPixel original = image.getPixel(2, 1);
    copy->clear();
    EXPECT_EQ(copy->getPixel(2, 1), SxRgbaFloatPixel{});
    EXPECT_EQ(image.getPixel(2, 1), original); // the clone's pixels are its own
    // The clone is reference counted, so the test gives up its reference instead of deleting the
    // object.
    copy->release();

    EXPECT_THROW(SxImageRgbaFloat(-1, 4), std::bad_alloc);
    // 2^20 * 2^20 = 2^40 pixels; a product cut to 32 bits would be 0 and look like an acceptable
    // size.
    EXPECT_THROW(SxImageRgbaFloat(1 << 20, 1 << 20), std::bad_alloc);
}

TEST(SxImageRgbaFloat, CopyPixelsBetweenSizesCopiesTheCommonBlock)
{
    SxImageRgbaFloat square(2, 2);
    SxImageRgbaFloat line(3, 1);
    fillTraceable(square, 1.0f);
    fillTraceable(line, 2.0f);
    // A 2 x 2 block into a 3 x 1 image leaves only two pixels in common, so the third keeps tag 2.
    line.copyPixelsFrom(&square);
    EXPECT_EQ(line.getPixel(0, 0), square.getPixel(0, 0));
    EXPECT_EQ(line.getPixel(1, 0), square.getPixel(1, 0));
    EXPECT_EQ(line.getPixel(2, 0), (SxRgbaFloatPixel{2, 0, 20, 2})); // kept

    SxImageRgbaFloat same(3, 1);
    same.copyPixelsFrom(&line);
    EXPECT_EQ(same.getPixel(2, 0), line.getPixel(2, 0));
}

TEST(SxImageRgbaFloat, CopyRectRowsMovesTheRectangle)
{
    SxImageRgbaFloat source(4, 4);
    fillTraceable(source, 1.0f);
    SxImageRgbaFloat target(5, 5);
    // Source (1, 1) goes to (3, 2) and source (2, 2) to (4, 3). The two zero checks look just left
    // of the block and just below it.
    target.copyRectRowsFrom(&source, SxFloatRect(1, 1, 2.5f, 2), SxStrokePoint(3, 2));
    EXPECT_EQ(target.getPixel(3, 2), source.getPixel(1, 1));
    EXPECT_EQ(target.getPixel(4, 3), source.getPixel(2, 2));
    EXPECT_EQ(target.getPixel(2, 2), SxRgbaFloatPixel{});
    EXPECT_EQ(target.getPixel(3, 4), SxRgbaFloatPixel{});

    // Rectangles reaching outside either image are cut, never read or written past.
    SxImageRgbaFloat small(2, 2);
    // Cutting the source at its left and top edge shifts the destination as well: source (0, 0)
    // lies one pixel inside the rectangle, so it lands on (1, 1) and not on (0, 0).
    small.copyRectRowsFrom(&source, SxFloatRect(-1, -1, 100, 100), SxStrokePoint(0, 0));
    EXPECT_EQ(small.getPixel(1, 1), source.getPixel(0, 0));

    // Within one image, moving down: every row is read before it is overwritten.
    source.copyRectRowsFrom(&source, SxFloatRect(0, 0, 3, 2), SxStrokePoint(0, 1));
    // Rows 1 to 3 must hold the old rows 0 to 2. A plain copy from the top down would repeat row 0
    // in all of them.
    for (int y = 1; y < 4; ++y)
        EXPECT_EQ(source.getPixel(3, y), (SxRgbaFloatPixel{3, float(y - 1), float(30 + y - 1), 1}));
}
