/*
 * Checks that copying pixels in and out by row, column or single pixel agrees with per-pixel
 * access, and that plotting into a mask skips and clips. Colour pixels travel as four bytes, alpha
 * first, or as one 32-bit word. The first test keeps changing one image, so its column writes are
 * compared with a clone taken before them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelHelpers.h"

TEST(SxPixelRowAccess, RowsColumnsAndPixels)
{
    SxImageRgbaBytes image(3, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(SxRgbaPixel{std::uint8_t(x), std::uint8_t(y), 7, 9}, x, y);
    const std::unique_ptr<SxImageRgbaBytes> original(image.clone());

    std::vector<std::uint8_t> row(3 * 4);
    image.getRow(row.data(), 2);
    image.setRow(row.data(), 2);
    EXPECT_TRUE(image.equals(*original));
    EXPECT_EQ(row[4 * 1 + 0], 1); // pixel 1's alpha byte
    EXPECT_EQ(row[4 * 1 + 1], 2); // its red byte: the row

    // Four pixels of 4 bytes, plus 4 guard bytes whose 0xEE would be lost if the call wrote past
    // the column.
    std::vector<std::uint8_t> column(4 * 4 + 4, 0xEE);
    image.getColumnBytes(column.data(), 1);
    EXPECT_EQ(column[4 * 3 + 1], 3);
    EXPECT_EQ(column[16], 0xEE); // exactly 4 x height bytes
    image.setColumnBytes(column.data(), 0);
    EXPECT_EQ(image.getPixel(0, 3), original->getPixel(1, 3));

    std::vector<std::uint32_t> words(4);
    original->getColumn(words.data(), 2);
    EXPECT_EQ(words[1], original->getPixel(2, 1).toWord());
    image.setColumn(words.data(), 0);
    EXPECT_EQ(image.getPixel(0, 1), original->getPixel(2, 1));

    // Starts at 1 so that the zeros must come from the call.
    std::uint8_t bytes[4] = {1, 1, 1, 1};
    image.getPixelBytes(bytes, -1, 0); // outside: transparent black
    EXPECT_EQ(bytes[0] + bytes[1] + bytes[2] + bytes[3], 0);
    const std::uint8_t in[4] = {5, 6, 7, 8};
    image.setPixelBytes(in, 2, 3);
    EXPECT_EQ(image.getPixel(2, 3), (SxRgbaPixel{5, 6, 7, 8}));

    SxImageAlphaByte mask(4, 2);
    const std::uint8_t values[4] = {1, 2, 3, 4};
    mask.setRow(values, 1);
    std::uint8_t back[4] = {};
    mask.getRow(back, 1);
    EXPECT_EQ(back[3], 4);
    EXPECT_EQ(mask.getValue(0, 0), 0);
}

TEST(SxPixelRowAccess, PlotAlphaPixelSkipsAndClips)
{
    SxImageAlphaByte mask(3, 3);
    plotAlphaPixel(&mask, 200, 1, 1, 255); // skip marker
    plotAlphaPixel(&mask, 200, 3, 1, 0);   // x equal to the width
    plotAlphaPixel(&mask, 200, 0, -1, 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(mask.getData()[i], 0);
    // One below the skip marker still plots, and (2, 2) is the last pixel inside.
    plotAlphaPixel(&mask, 200, 2, 2, 254);
    EXPECT_EQ(mask.getValue(2, 2), 200);
}
