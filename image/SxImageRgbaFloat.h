#pragma once

#include "foundation/SxGeometry.h"
#include "foundation/SxSmartPtr.h"

// One pixel of an SxImageRgbaFloat: four floats in the byte order of
// SxRgbaPixel (alpha, red, green, blue). The range is the user's: colour
// work keeps 0..1 or 0..255, the L*a*b* images keep alpha 0..255, L*, a*, b*.
struct SxRgbaFloatPixel
{
    float alpha = 0.0f;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;

    bool operator==(const SxRgbaFloatPixel& o) const noexcept
    {
        return alpha == o.alpha && red == o.red && green == o.green && blue == o.blue;
    }
    bool operator!=(const SxRgbaFloatPixel& o) const noexcept { return !(*this == o); }
};

static_assert(sizeof(SxRgbaFloatPixel) == 16, "a float pixel is four floats");

// Float RGBA image for work that needs more than 8 bits per channel:
// width x height SxRgbaFloatPixel values row by row with no padding, reference
// counted. Sizes are checked against the library's pixel cap.
class SxImageRgbaFloat : public SxSmartPtr
{
public:
    // No pixels, 0 x 0, nothing owned.
    SxImageRgbaFloat() noexcept = default;
    // width x height zero pixels, owned. A negative size or one above the
    // pixel cap throws std::bad_array_new_length.
    SxImageRgbaFloat(int width, int height);
    // A zeroed owned buffer of the source's size, then copyPixelsFrom(source).
    explicit SxImageRgbaFloat(const SxImageRgbaFloat* source);
    ~SxImageRgbaFloat() override;

    SxImageRgbaFloat(const SxImageRgbaFloat&) = delete;
    SxImageRgbaFloat& operator=(const SxImageRgbaFloat&) = delete;

    // A new image (one reference, the caller's) with a copy of the pixels.
    SxImageRgbaFloat* clone() const;

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    SxRgbaFloatPixel* getData() noexcept { return data; }
    const SxRgbaFloatPixel* getData() const noexcept { return data; }
    bool ownsPixels() const noexcept { return ownsData; }

    // Same size: one memory copy. Otherwise the area common to both images is
    // copied to the same positions; the other pixels keep their values.
    void copyPixelsFrom(const SxImageRgbaFloat* source) noexcept;

    // The pixel, or all zeros outside the image.
    SxRgbaFloatPixel getPixel(int x, int y) const noexcept;
    // Writes out only when (x, y) is inside.
    void getPixelIfInside(SxRgbaFloatPixel& out, int x, int y) const noexcept;
    // No check: the caller keeps (x, y) inside.
    void setPixel(const SxRgbaFloatPixel& value, int x, int y) noexcept
    {
        data[x + static_cast<std::ptrdiff_t>(y) * width] = value;
    }
    // First pixel of row y; no check.
    SxRgbaFloatPixel* getRowPointer(int y) noexcept { return data + static_cast<std::ptrdiff_t>(y) * width; }
    const SxRgbaFloatPixel* getRowPointer(int y) const noexcept
    {
        return data + static_cast<std::ptrdiff_t>(y) * width;
    }

    // Every float 0.
    void clear() noexcept;

    // Copies the rows of srcRect (inclusive, truncated) so that its top-left
    // corner lands on dest. Callers keep both rectangles inside their images;
    // anything outside is skipped rather than read or written past a buffer.
    void copyRectRowsFrom(const SxImageRgbaFloat* source, const SxFloatRect& srcRect,
                          const SxStrokePoint& dest) noexcept;

private:
    SxRgbaFloatPixel* data = nullptr;
    int width = 0;
    int height = 0;
    bool ownsData = false;
};
