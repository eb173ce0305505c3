// Conversions between SxImageRgbaBytes and the framework's premultiplied
// images, and the byte reordering for GPU textures.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "image/ImageRGBAPixelData.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
using ImagePtr = std::unique_ptr<SxImageRgbaBytes>;

// The fields follow the order in which a four-byte framework pixel lies in memory, so p[0] to p[3]
// fill them directly. Colours are premultiplied by alpha.
struct Bgra
{
    juce::uint8 b, g, r, a;
    bool operator==(const Bgra& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};

// Lets the test framework print both pixels when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Bgra& p)
{
    // The casts matter: a juce::uint8 would be printed as a character.
    return os << "bgra(" << int(p.b) << ", " << int(p.g) << ", " << int(p.r) << ", " << int(p.a) << ")";
}

// Reads four bytes, so it suits ARGB images only; an RGB or single-channel pixel is shorter.
Bgra frameworkPixel(const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readOnly);
    const juce::uint8* p = bitmap.getPixelPointer(x, y);
    return Bgra{p[0], p[1], p[2], p[3]};
}

// Stores the bytes raw, without premultiplying, so the caller gives them in framework order and no
// more than one pixel holds.
void setFrameworkBytes(juce::Image& image, int x, int y, std::initializer_list<juce::uint8> bytes)
{
    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readWrite);
    juce::uint8* p = bitmap.getPixelPointer(x, y);
    for (juce::uint8 b : bytes)
        *p++ = b;
}

// A reference into the image's own storage, without a bounds check; it ends with the image.
SxRgbaPixel& at(SxImageRgbaBytes& image, int x, int y)
{
    return image.getData()[x + y * image.getWidth()];
}
} // namespace

//==== From framework images ==================================================

struct FromFrameworkCase
{
    const char* label;
    juce::Image::PixelFormat format;
    // Blue, green, red, alpha for ARGB, the first three for RGB, and one grey byte for a single
    // channel.
    std::vector<juce::uint8> storedBytes; // as the framework keeps them
    // Written alpha first: {128, 127, 0, 0} is alpha 128 and red 127.
    SxRgbaPixel expected;
};

TEST(FrameworkBridge, ConstructorUnpremultipliesEveryFormat)
{
    const FromFrameworkCase cases[] = {
        {"alpha 128, premultiplied red 64 -> 127 (truncated)", juce::Image::ARGB, {0, 0, 64, 128}, {128, 127, 0, 0}},
        {"alpha 1, premultiplied red 1 -> 255", juce::Image::ARGB, {0, 0, 1, 1}, {1, 255, 0, 0}},
        {"alpha 0 -> transparent black", juce::Image::ARGB, {9, 9, 9, 0}, {0, 0, 0, 0}},
        {"opaque copied", juce::Image::ARGB, {50, 100, 200, 255}, {255, 200, 100, 50}},
        {"RGB opaque", juce::Image::RGB, {50, 100, 200}, {255, 200, 100, 50}},
        {"single channel grey", juce::Image::SingleChannel, {77}, {255, 77, 77, 77}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Two pixels wide with the test pixel second, so a converter that assumes the wrong number
        // of bytes per pixel reads the wrong place.
        juce::Image image(c.format, 2, 1, true);
        {
            // The inner scope ends the write access before the image is converted.
            const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readWrite);
            std::copy(c.storedBytes.begin(), c.storedBytes.end(), bitmap.getPixelPointer(1, 0));
        }
        SxImageRgbaBytes converted(image);
        ASSERT_EQ(converted.getWidth(), 2);
        ASSERT_EQ(converted.getHeight(), 1);
        EXPECT_EQ(at(converted, 1, 0), c.expected);
    }

    // Braces are needed: with round brackets this line would declare a function.
    SxImageRgbaBytes fromNull{juce::Image()};
    EXPECT_EQ(fromNull.getWidth(), 0);
    EXPECT_EQ(fromNull.getData(), nullptr);
}

//==== To framework images ====================================================

TEST(FrameworkBridge, ToImagePremultipliesInFrameworkByteOrder)
{
    SxImageRgbaBytes image(3, 1);
    at(image, 0, 0) = SxRgbaPixel::fromArgb(255, 200, 100, 50);
    at(image, 1, 0) = SxRgbaPixel::fromArgb(128, 255, 0, 0);
    // White at alpha 0 must come out as four zeros, since premultiplying leaves no colour.
    at(image, 2, 0) = SxRgbaPixel::fromArgb(0, 255, 255, 255);

    const juce::Image framework = image.toImage();
    ASSERT_TRUE(framework.isValid());
    EXPECT_EQ(framework.getFormat(), juce::Image::ARGB);
    EXPECT_EQ(frameworkPixel(framework, 0, 0), (Bgra{50, 100, 200, 255}));
    // Full red at alpha 128 gives 128 here, while copyRectToImage gives 127 for the same pixel, so
    // expected bytes can't be carried over from one test to the other.
    EXPECT_EQ(frameworkPixel(framework, 1, 0), (Bgra{0, 0, 128, 128}));
    EXPECT_EQ(frameworkPixel(framework, 2, 0), (Bgra{0, 0, 0, 0}));

    // The framework reads the copy as the colours they are.
    EXPECT_EQ(framework.getPixelAt(0, 0), juce::Colour((juce::uint8) 200, (juce::uint8) 100, (juce::uint8) 50));

    // An image without a size has no pixels to wrap, and the result is an invalid framework image,
    // not an empty valid one.
    SxImageRgbaBytes empty;
    EXPECT_FALSE(empty.toImage().isValid());
}

TEST(FrameworkBridge, FrameworkCanDrawOnTheCopy)
{
    const juce::ScopedJuceInitialiser_GUI gui; // drawing sets up shared font objects
    SxImageRgbaBytes image(4, 4);
    juce::Image framework = image.toImage();
    {
        // The graphics context must be gone before the pixels are read, hence the inner scope.
        juce::Graphics g(framework);
        g.setColour(juce::Colours::lime);
        g.fillRect(1, 1, 2, 2);
    }
    EXPECT_EQ(frameworkPixel(framework, 1, 1), (Bgra{0, 255, 0, 255}));
    EXPECT_EQ(frameworkPixel(framework, 0, 0), (Bgra{0, 0, 0, 0}));
    // A snapshot: the library image is untouched.
    EXPECT_EQ(at(image, 1, 1), SxRgbaPixel{});
}

TEST(FrameworkBridge, CloneOutlivesTheLastOwnerOfTheSource)
{
    // Made with new because it is reference counted: release gives up this test's share, and
    // delete is never called.
    auto* image = new SxImageRgbaBytes(2, 2);
    at(*image, 1, 1) = SxRgbaPixel::fromArgb(255, 10, 20, 30);
    juce::Image framework = image->toImage();
    // One reference belongs to this test, the other to the framework image.
    EXPECT_EQ(image->getReferenceCount(), 2);
    image->release(); // the framework image is now the only owner

    // createCopy clones the pixel data, which converts the source again.
    const juce::Image copy = framework.createCopy();
    EXPECT_EQ(frameworkPixel(copy, 1, 1), (Bgra{30, 20, 10, 255}));
    // Drops the first framework image; the copy must hold its own reference to stay readable.
    framework = juce::Image();
    EXPECT_EQ(frameworkPixel(copy, 1, 1), (Bgra{30, 20, 10, 255}));
    // Leaving the test destroys the copy, which releases the source (LSan
    // reports a leak otherwise).
}

TEST(FrameworkBridge, SharingPixelsDrawsIntoTheImage)
{
    const juce::ScopedJuceInitialiser_GUI gui; // drawing sets up shared font objects
    auto* image = new SxImageRgbaBytes(3, 2);
    at(*image, 0, 0) = SxRgbaPixel::fromArgb(255, 200, 100, 50);
    // Converts the pixels in place, so from here on the image holds premultiplied framework bytes
    // and its pixels no longer read as alpha, red, green, blue.
    juce::Image framework = image->toImageSharingPixels();
    // The image's own bytes are now framework pixels.
    const auto* bytes = image->getRowPointer(0);
    // The same pixel was stored as 255, 200, 100, 50 before the call.
    EXPECT_EQ((Bgra{bytes[0], bytes[1], bytes[2], bytes[3]}), (Bgra{50, 100, 200, 255}));
    {
        juce::Graphics g(framework);
        g.setColour(juce::Colours::blue);
        g.fillRect(2, 1, 1, 1);
    }
    // Row 1, third pixel: two pixels of four bytes are skipped.
    const auto* drawn = image->getRowPointer(1) + 2 * 4;
    EXPECT_EQ((Bgra{drawn[0], drawn[1], drawn[2], drawn[3]}), (Bgra{255, 0, 0, 255}));

    // A framework copy of the pixel data shares the same pixels and keeps them alive.
    image->release();
    // The clone is wrapped in an image of its own, so it can outlast the framework image cleared
    // next.
    const juce::Image alias(framework.getPixelData()->clone());
    framework = juce::Image();
    EXPECT_EQ(frameworkPixel(alias, 2, 1), (Bgra{255, 0, 0, 255}));
}

//==== Write-back and read-back of rectangles =================================

TEST(FrameworkBridge, CopyRectToImage)
{
    SxImageRgbaBytes image(3, 2);
    at(image, 0, 0) = SxRgbaPixel::fromArgb(128, 255, 0, 0);
    at(image, 1, 0) = SxRgbaPixel::fromArgb(255, 255, 255, 255);
    at(image, 2, 1) = SxRgbaPixel::fromArgb(255, 1, 2, 3);

    juce::Image framework(juce::Image::ARGB, 3, 2, true);
    SxFloatRect whole; // the empty value: the whole image
    image.copyRectToImage(framework, whole, false);
    // The empty rectangle is replaced in place by the area used; edges are inclusive, so 3 x 2
    // ends at (2, 1).
    EXPECT_EQ(whole, SxFloatRect(0, 0, 2, 1));
    EXPECT_EQ(frameworkPixel(framework, 0, 0), (Bgra{0, 0, 127, 128})); // (255 x 128 + 127) >> 8
    // The formula above would give (255 x 255 + 127) >> 8 = 254, so opaque pixels can't simply go
    // through it.
    EXPECT_EQ(frameworkPixel(framework, 1, 0), (Bgra{255, 255, 255, 255})); // opaque white stays 255
    EXPECT_EQ(frameworkPixel(framework, 2, 1), (Bgra{3, 2, 1, 255}));

    // Only the rectangle is written; it is clipped in place to the image.
    juce::Image partial(juce::Image::ARGB, 3, 2, true);
    SxFloatRect rect(2, 1, 10, 10);
    image.copyRectToImage(partial, rect, false);
    EXPECT_EQ(rect, SxFloatRect(2, 1, 2, 1));
    EXPECT_EQ(frameworkPixel(partial, 2, 1), (Bgra{3, 2, 1, 255}));
    // The source is opaque white here, so zeros prove that nothing outside the rectangle was
    // written.
    EXPECT_EQ(frameworkPixel(partial, 1, 0), (Bgra{0, 0, 0, 0}));

    // A smaller framework image is written only where both images have pixels.
    juce::Image small(juce::Image::ARGB, 1, 1, true);
    SxFloatRect all;
    image.copyRectToImage(small, all, false);
    EXPECT_EQ(frameworkPixel(small, 0, 0), (Bgra{0, 0, 127, 128}));

    // Other formats are left alone.
    juce::Image rgb(juce::Image::RGB, 3, 2, true);
    SxFloatRect again;
    image.copyRectToImage(rgb, again, false);
    // The source pixel is white, so black shows that the RGB image was not touched.
    EXPECT_EQ(rgb.getPixelAt(1, 0), juce::Colour(0xff000000));
}

TEST(FrameworkBridge, CopyRectToImageNotifiesOnlyWhenAsked)
{
    // Counts the change messages that the framework's pixel data sends to its listeners.
    struct Counter : juce::ImagePixelData::Listener
    {
        int changes = 0;
        void imageDataChanged(juce::ImagePixelData*) override { ++changes; }
        void imageDataBeingDeleted(juce::ImagePixelData*) override {}
    } counter;

    SxImageRgbaBytes image(2, 2);
    juce::Image framework(juce::Image::ARGB, 2, 2, true);
    framework.getPixelData()->listeners.add(&counter);
    SxFloatRect rect;
    const int before = counter.changes;
    image.copyRectToImage(framework, rect, false);
    const int silent = counter.changes - before; // the framework's own write access may count
    image.copyRectToImage(framework, rect, true);
    // The left side is what the second call alone added: as many as the silent call, plus one. If
    // write access itself sends one message, that is 1 and then 2.
    EXPECT_EQ(counter.changes - before - silent, silent + 1);
    framework.getPixelData()->listeners.remove(&counter);
}

TEST(FrameworkBridge, CopyRectFromImageUnpremultiplies)
{
    juce::Image framework(juce::Image::ARGB, 2, 2, true);
    setFrameworkBytes(framework, 0, 0, {0, 0, 64, 128});
    setFrameworkBytes(framework, 1, 1, {50, 100, 200, 255});
    setFrameworkBytes(framework, 1, 0, {5, 5, 5, 0});

    SxImageRgbaBytes image(2, 2);
    // Pixel (1, 0) starts with other values, so the check below shows that a source pixel with
    // alpha 0 clears it instead of being skipped.
    image.getData()[1] = SxRgbaPixel::fromArgb(9, 9, 9, 9);
    SxFloatRect rect;
    image.copyRectFromImage(framework, rect);
    // 64 x 255 / 128 = 127.5, cut to 127.
    EXPECT_EQ(at(image, 0, 0), SxRgbaPixel::fromArgb(128, 127, 0, 0));
    EXPECT_EQ(at(image, 1, 1), SxRgbaPixel::fromArgb(255, 200, 100, 50));
    EXPECT_EQ(at(image, 1, 0), SxRgbaPixel{});
}

//==== GPU byte order =========================================================

TEST(FrameworkBridge, GpuByteOrderRoundTrip)
{
    SxImageRgbaBytes image(5, 3);
    // Alpha runs from 0 to 238 and often lies below the colours, so any premultiplying on the way
    // would lose data and show.
    for (int i = 0; i < 15; ++i)
        image.getData()[i] = SxRgbaPixel::fromArgb(juce::uint8(i * 17), juce::uint8(i + 1), juce::uint8(200 - i),
                                                   juce::uint8(i * 3));
    const SxImageRgbaBytes original(image);

    image.convertToRgbaOrder();
    // Row 1 of a five-pixel-wide image, column 2: 5 + 2 = 7, so red is 7 + 1, green 200 - 7 and
    // blue 7 * 3.
    const auto* bytes = image.getRowPointer(1) + 2 * 4; // pixel 7
    EXPECT_EQ(bytes[0], 8);       // red
    EXPECT_EQ(bytes[1], 193);     // green
    EXPECT_EQ(bytes[2], 21);      // blue
    EXPECT_EQ(bytes[3], 7 * 17);  // alpha
    // As a little-endian word: the original rotated right by 8 bits.
    const std::uint32_t word = original.getData()[7].toWord();
    // Alpha, the lowest byte, moves to the top, and the three colour bytes each move down by one.
    EXPECT_EQ(image.getData()[7].toWord(), (word >> 8) | (word << 24));

    image.convertToArgbOrder();
    // All 15 pixels of four bytes must return exactly, those with alpha 0 included.
    EXPECT_EQ(std::memcmp(image.getData(), original.getData(), 15 * 4), 0);
}

//==== Pixel data storage =====================================================

TEST(FrameworkBridge, PixelDataOfAnImageWithoutRowsStillHasStorage)
{
    // Three columns but no rows, so there is not one pixel byte to store.
    SxImageRgbaBytes image(3, 0);
    const juce::ImagePixelData::Ptr data(new ImageRGBAPixelData(&image));
    // Callers get a pointer they can hold even though there is no pixel behind it.
    EXPECT_NE(static_cast<ImageRGBAPixelData*>(data.get())->getPixelBytes(), nullptr);
}
