#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

#include "foundation/SxGeometry.h"
#include "foundation/SxReadStatus.h"
#include "foundation/SxSmartPtr.h"
#include "image/SxRgbaPixel.h"

class SxImageAlphaByte;
class SxPropertySet;

// The 8-bit RGBA image of the library: width x height SxRgbaPixel values row
// by row with no padding (pixel (x, y) is element x + y * width), reference
// counted. Every image takes a decimal name from a process-wide counter; the
// name is also the file name of its swap file.
//
// Operations that take a source and a destination accept the same image for
// both. Rectangles are inclusive SxFloatRect values; a null rectangle pointer
// means the whole image.
class SxImageRgbaBytes : public SxSmartPtr
{
public:
    //==== Construction =======================================================
    // No pixels: data null, 0 x 0, not owned.
    SxImageRgbaBytes();
    // width x height transparent black pixels, owned. A negative size or one
    // above the library's pixel cap throws std::bad_array_new_length.
    SxImageRgbaBytes(int width, int height);
    // An owned copy of other's pixels (one memory copy).
    SxImageRgbaBytes(const SxImageRgbaBytes& other);
    // Wraps the caller's buffer of width x height pixels; not copied, not owned.
    SxImageRgbaBytes(int width, int height, SxRgbaPixel* pixels);
    // A zeroed owned buffer of the source's size, then copyPixelsFrom(source).
    explicit SxImageRgbaBytes(const SxImageRgbaBytes* source);
    ~SxImageRgbaBytes() override;

    SxImageRgbaBytes& operator=(const SxImageRgbaBytes&) = delete;

    //==== Fields =============================================================
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    SxRgbaPixel* getData() noexcept { return data; }
    const SxRgbaPixel* getData() const noexcept { return data; }
    bool ownsPixels() const noexcept { return ownsData; }
    bool isOnDisk() const noexcept { return onDisk; }
    const juce::String& getName() const noexcept { return name; }
    // The value the image counter gives the next image made.
    static int peekNextImageNumber() noexcept;

    //==== Pixel access and sampling ==========================================
    // The pixel, or transparent black outside the image.
    SxRgbaPixel getPixel(int x, int y) const noexcept;
    // Writes the pixel to out only when (x, y) is inside.
    void getPixelIfInside(SxRgbaPixel& out, int x, int y) const noexcept;
    // No check: the caller keeps (x, y) inside.
    void setPixel(SxRgbaPixel value, int x, int y) noexcept { data[x + y * width] = value; }
    // First byte of row y; no check.
    std::uint8_t* getRowPointer(int y) noexcept
    {
        return reinterpret_cast<std::uint8_t*>(data + static_cast<std::ptrdiff_t>(y) * width);
    }
    const std::uint8_t* getRowPointer(int y) const noexcept
    {
        return reinterpret_cast<const std::uint8_t*>(data + static_cast<std::ptrdiff_t>(y) * width);
    }
    int getLineStride() const noexcept { return width * 4; }
    // (0, 0, width, height): right and bottom are the sizes themselves.
    SxFloatRect getBounds() const noexcept;
    bool equals(const SxImageRgbaBytes& other) const noexcept;
    // Mode 0 nearest, 1 bilinear, 2 bicubic convolution, any other smoothstep
    // cubic; the position is clamped into the image. The image must have pixels.
    SxRgbaPixel samplePixel(float x, float y, int mode) const noexcept;

    //==== Copies, fills and channel operations ===============================
    SxImageRgbaBytes* clone() const;
    void copyPixelsFrom(const SxImageRgbaBytes* source) noexcept;
    void copyFromAlpha(const SxImageAlphaByte* alpha) noexcept;
    void copyRectFrom(const SxImageRgbaBytes* source, const SxFloatRect& srcRect, const SxStrokePoint& dest) noexcept;
    // Unclipped row copies: both rectangles must lie inside their images.
    void copyRectRowsFrom(const SxImageRgbaBytes* source, const SxFloatRect& srcRect,
                          const SxStrokePoint& dest) noexcept;
    // Unclipped: the rectangle and its destination must lie inside the images.
    void copyRectFromAlpha(const SxImageAlphaByte* alpha, const SxFloatRect& rect, const SxStrokePoint& dest) noexcept;
    // Channel 0 alpha, 1 red, 2 green, any other blue; out has this image's size.
    void extractChannel(SxImageAlphaByte* out, int channel) const noexcept;
    void setChannel(const SxImageAlphaByte* in, int channel) noexcept;
    void clear() noexcept;
    // Unclipped: the rectangle must lie inside the image.
    void clearRect(const SxFloatRect& rect) noexcept;
    void fill(SxRgbaPixel value) noexcept;
    // Clips rect in place to the image first (an empty rectangle becomes the whole image).
    void fillRect(SxFloatRect& rect, SxRgbaPixel value) noexcept;
    void invertColours() noexcept;
    void premultiplyAlpha() noexcept;
    void unpremultiplyAlpha() noexcept;
    // Inclusive bounds of the pixels whose alpha exceeds threshold, or
    // (width, height, 0, 0) when there are none.
    SxFloatRect getAlphaBounds(std::uint8_t threshold) const noexcept;
    float getChannelDifferenceAngle(float x, float y) const noexcept;

    //==== Drawing helpers ====================================================
    // One-pixel line between the truncated end points, clipped to the image.
    void drawLine(const SxStrokePoint& a, const SxStrokePoint& b, SxRgbaPixel value) noexcept;
    // Midpoint circle outline; pixels outside the image are skipped.
    void drawCircle(const SxStrokePoint& centre, float radius, SxRgbaPixel value) noexcept;
    // Filled disc drawn as horizontal and vertical line spans.
    void fillCircle(const SxStrokePoint& centre, float radius, SxRgbaPixel value) noexcept;

    //==== Property-set payloads and image chunks =============================
    // Writes the image under prefix + "_data" (zlib + base64 text), or in the
    // legacy form as prefix + "_width", "_height" and uncompressed "_data".
    // Returns false and writes nothing when a side exceeds 32767 pixels.
    virtual bool writeToPropertySet(SxPropertySet& set, const juce::String& prefix, bool legacyForm) const;
    // A new image (owned by the caller) or null. status tells a complete read
    // from a cut-off payload (missing pixels 0) or an unusable one.
    static SxImageRgbaBytes* createFromPropertySet(const SxPropertySet& set, const juce::String& prefix,
                                                   bool legacyForm, SxReadStatus* status = nullptr);
    // "IMAG", the compressed length, then the payload compressed at level 1.
    bool writeImageChunk(juce::OutputStream& out) const;
    // Reads a tagged chunk, or an untagged compressed payload at the position.
    static SxImageRgbaBytes* readImageChunk(juce::InputStream& in, SxReadStatus* status = nullptr);

    //==== Raw image files and swap files =====================================
    // Files in the per-user data folder (image/SxRawImageFile.h). saveRawFile
    // writes a new file and replaces the old one only when every byte was written.
    bool saveRawFile(const juce::String& fileName) const;
    // True when pixels were read (missing ones 0). The image stops standing for
    // a swap file; on failure it is left empty (0 x 0).
    bool loadRawFile(const juce::String& fileName, bool deleteAfter, SxReadStatus* status = nullptr);
    // Writes the pixels to "<name>.tmp" (again only when force) and frees them
    // when freeAfter. True when this call wrote the file.
    bool swapOut(bool force, bool freeAfter);
    void freeSwappedPixels() noexcept;
    bool swapIn(bool deleteAfter);

private:
    SxRgbaPixel* data = nullptr;
    int width = 0;
    int height = 0;
    bool ownsData = false;
    bool onDisk = false;
    juce::String name;

    // Replaces the pixels by an owned zeroed buffer of width x height (checked
    // against the pixel cap; throws before anything changes).
    void allocatePixels(int newWidth, int newHeight);
    // Frees the pixels when owned; data becomes null.
    void freePixels() noexcept;
};
