#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "foundation/SxGeometry.h"
#include "foundation/SxReadStatus.h"
#include "foundation/SxSmartPtr.h"
#include "image/SxPalette.h"
#include "image/SxPixelMemory.h"
#include "image/SxRgbaPixel.h"

class SxBrush;
class SxImageAlphaByte;
class SxImageRgbaFloat;
class SxTensorField;
class SxWarpField;
class SxPropertySet;

namespace juce
{
class Image;
}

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
    // A new image that owns pixels, a pixel-memory buffer of at least
    // width x height pixels (decoders that grow their buffer with the data
    // hand it over).
    static SxImageRgbaBytes* adoptPixels(int width, int height, std::unique_ptr<SxRgbaPixel, SxPixelMemoryFree> pixels);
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
    // A plain (cornerSize 0) or rounded rectangle filled and outlined through
    // the framework's renderer, then copied back into this image.
    void drawRectWithGraphics(const SxFloatRect& rect, SxRgbaPixel fillColour, SxRgbaPixel outlineColour,
                              float cornerSize, float lineThickness);
    // Nine pieces (0 top-left, 1 top, 2 top-right, 3 left, 4 centre or null,
    // 5 right, 6 bottom-left, 7 bottom, 8 bottom-right) drawn around and inside
    // frame, each scaled by scale (bilinear). The pieces stay the caller's.
    void drawNineSlice(std::vector<SxImageRgbaBytes*> pieces, float scale, const SxFloatRect& frame);

    //==== Compositing =========================================================
    // Non-premultiplied "over" and mixing. Sources and masks are read at the
    // same (x, y) as this image; every operation keeps to the images it reads
    // and writes, whatever rectangle it is given.
    void compositeOver(const SxImageRgbaBytes* source, const SxFloatRect* rect = nullptr) noexcept;
    // The source's colours are taken as already multiplied by its alpha.
    void compositePremultipliedOver(const SxImageRgbaBytes* source, const SxFloatRect* rect = nullptr) noexcept;
    void blendWithOpacity(const SxImageRgbaBytes* source, float opacity, const SxFloatRect* rect = nullptr) noexcept;
    // A null rectangle means the whole source.
    void blendThroughMaskWithOpacity(const SxImageRgbaBytes* source, const SxImageAlphaByte* mask, float opacity,
                                     const SxFloatRect* rect = nullptr) noexcept;
    void blendThroughMask(const SxImageRgbaBytes* source, const SxImageAlphaByte* mask,
                          const SxFloatRect* rect = nullptr) noexcept;
    void blendThroughInvertedMask(const SxImageRgbaBytes* source, const SxImageAlphaByte* mask,
                                  const SxFloatRect* rect = nullptr) noexcept;
    void fillColourThroughMask(SxRgbaPixel colour, const SxImageAlphaByte* mask,
                               const SxFloatRect* rect = nullptr) noexcept;
    // rect is in mask coordinates; mask position (mx, my) lands on
    // (offsetX + mx, offsetY + my) of this image.
    void fillColourThroughMaskAt(SxRgbaPixel colour, const SxImageAlphaByte* mask, int offsetX, int offsetY,
                                 const SxFloatRect* rect = nullptr) noexcept;
    void flattenOnto(SxRgbaPixel background) noexcept;
    void fillColourThroughInvertedMask(SxRgbaPixel colour, const SxImageAlphaByte* mask) noexcept;
    void multiplyAlphaByMask(const SxImageAlphaByte* mask) noexcept;
    void multiplyAlphaByImageAlpha(const SxImageRgbaBytes* other, const SxFloatRect* rect = nullptr) noexcept;
    // Moves every byte toward the other image's pixel by amount.
    void lerpWith(const SxImageRgbaBytes* other, float amount, const SxFloatRect* rect = nullptr) noexcept;
    void lerpThroughMask(const SxImageRgbaBytes* other, const SxImageAlphaByte* mask, float amount) noexcept;
    void fadeAlpha(float amount, const SxFloatRect* rect = nullptr) noexcept;
    void raiseAlpha(float amount) noexcept;
    void lerpTowardColour(SxRgbaPixel colour, float amount) noexcept;

    //==== Resampling, crops and rotations ====================================
    // Modes: 0 nearest, 1, 2 and 5 bilinear, 3 area average, 4 bilinear when
    // the destination is wider than the source else area average; other modes
    // draw nothing. Equal truncated sizes copy in every mode.
    void drawScaled(const SxImageRgbaBytes* source, const SxFloatRect& srcRect, const SxFloatRect& dstRect,
                    int mode);
    // Mode 4 averages when the width shrinks, else bilinear; 50 only resizes.
    void resizeTo(int newWidth, int newHeight, int mode);
    // The whole image scaled to cover rect's size, centred, cut to it.
    void crop(const SxFloatRect& rect, int mode);
    // Shrinks to fit rect's size keeping the aspect ratio; never enlarges.
    void resizeToRectSize(const SxFloatRect& rect);
    // Shrinks to the size limitRectSize gives; never enlarges.
    void resizeToIntersection(const SxFloatRect& rect);
    // New turned images; the caller owns them.
    SxImageRgbaBytes* rotatedClockwise() const;
    SxImageRgbaBytes* rotatedCounterClockwise() const;
    SxImageRgbaBytes* rotated180() const;
    void flip(bool horizontal) noexcept;
    // The source repeated over this image, enlarged by scale (bilinear).
    void tileFrom(const SxImageRgbaBytes* source, float scale);

    //==== Pixel, row and column access =======================================
    // Bytes in memory order alpha, red, green, blue. Rows and columns are not
    // checked: the caller keeps y (rows) and x (columns) inside.
    void getPixelBytes(std::uint8_t* out, int x, int y) const noexcept;
    void setPixelBytes(const std::uint8_t* in, int x, int y) noexcept;
    void setRow(const std::uint8_t* in, int y) noexcept;
    void getRow(std::uint8_t* out, int y) const noexcept;
    void getColumn(std::uint32_t* out, int x) const noexcept;
    void setColumn(const std::uint32_t* in, int x) noexcept;
    void getColumnBytes(std::uint8_t* out, int x) const noexcept;
    void setColumnBytes(const std::uint8_t* in, int x) noexcept;

    //==== Box blurs ==========================================================
    // This image blurred into destination (which may be this image).
    void boxBlur(SxImageRgbaBytes* destination, float radius) const;
    // Colours averaged through alpha: transparent pixels add no colour.
    void boxBlurAlphaWeighted(SxImageRgbaBytes* destination, float radius) const;

    //==== Smoothing along tensor fields ======================================
    // Red, green and blue smoothed along the streamlines of the field (the
    // image's own structure tensors when null); alpha is kept.
    void smoothAnisotropic(float amplitude, float step, float directionStep, float lengthFactor,
                           const SxTensorField* field = nullptr, const SxImageAlphaByte* mask = nullptr);
    // A few explicit diffusion steps along the image's structure, per colour channel.
    void diffuseAlongTensors(float strength);

    //==== Framework image bridge =============================================
    // From a framework image (premultiplied): colours un-premultiplied, an RGB
    // or single-channel image opaque; a null or unknown-format image gives
    // transparent pixels of its size.
    explicit SxImageRgbaBytes(const juce::Image& image);
    // A framework image over a premultiplied copy of the pixels; it keeps this
    // image alive (retained) so that the framework may copy it again later.
    // While such framework images live, give up this image with release(),
    // never delete. An image without pixels gives the null framework image.
    juce::Image toImage() const;
    // Turns this image's own pixels into framework pixels (premultiplied, bytes
    // blue, green, red, alpha) and returns a framework image drawing straight
    // into them; it keeps this image alive (release(), never delete, while it
    // lives). Afterwards this image no longer holds SxRgbaPixel values.
    juce::Image toImageSharingPixels();
    // Writes rect (inclusive, clipped in place to this image; an empty one
    // means the whole image) premultiplied into the same place of an ARGB
    // framework image; sendDataChangeMessage when notify is set.
    void copyRectToImage(juce::Image& image, SxFloatRect& rect, bool notify) const;
    // Reads rect (clipped in place to this image) back from an ARGB framework
    // image, un-premultiplied.
    void copyRectFromImage(const juce::Image& image, SxFloatRect& rect);
    // GPU texture order: each pixel's bytes become red, green, blue, alpha
    // (the word rotated right by 8 bits), and back again after read-back.
    void convertToRgbaOrder() noexcept;
    void convertToArgbOrder() noexcept;
    //==== Tile copies from read-back buffers =================================
    // The buffers hold rows of 4-byte pixels, row 0 first, stride bytes apart
    // (as a GPU read-back gives them); the caller keeps every row inside this image.
    //
    // The interior of a tile read back with margins: rect is the block that was
    // uploaded (inclusive, whole numbers) and margins (left, top, right,
    // bottom) how many of its columns and rows are neighbours to skip.
    void copyTileInteriorFrom(const std::uint8_t* buffer, int stride, const SxFloatRect& rect,
                              const SxFloatRect& margins) noexcept;
    // Every row y of this image from buffer + y * stride.
    void copyRowsFromBuffer(const std::uint8_t* buffer, int stride) noexcept;
    // Rows first..last (inclusive) from buffer + y * stride.
    void copyRowRangeFromBuffer(const std::uint8_t* buffer, int stride, int first, int last) noexcept;
    // The buffer's rows into rect (inclusive), its first row at rect.top.
    void copyRectFromBuffer(const std::uint8_t* buffer, int stride, const SxFloatRect& rect) noexcept;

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

    //==== Colour models (image/SxColourModels.cpp) ============================
    // Every pixel's hue moved by amount x 100 on the 0..255 hue scale, wrapping.
    void shiftHue(float amount) noexcept;

    //==== Blend operations (image/SxBlendOperations.cpp) ======================
    // Soft light of blend q on base p, mixed back toward p by 1 - q.A / 255.
    void blendSoftLight(const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, const SxFloatRect* clip);
    // Overlay of top q on base p, alpha p.A x q.A / 255, composited over this
    // image; a top of another size is read by nearest sampling.
    void blendOverlay(const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, const SxFloatRect* clip);
    void blendHardOverlayByDifference(const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, float factor, int level);
    void blendLighten(const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, float factor);
    void blendDarken(const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, float factor);
    void multiplyMasked(const SxImageRgbaBytes* p, const SxImageAlphaByte* mask, float factor);
    // Grey = green x wg + red x wr + blue x wb; each channel moved toward it by amount.
    void desaturateWeighted(const SxImageRgbaBytes* p, float wr, float wg, float wb, float amount,
                            const SxFloatRect* clip);
    // desaturateWeighted under the name some callers use.
    void desaturateFrom(const SxImageRgbaBytes* p, float wr, float wg, float wb, float amount,
                        const SxFloatRect* clip)
    {
        desaturateWeighted(p, wr, wg, wb, amount, clip);
    }

    //==== Gradient maps and soft light (image/SxGradientBlends.cpp) ============
    // Per pixel p of this image and q of other, over the area both share:
    // each channel of p contrast-blended with q's twice, q moved toward that
    // colour by p's alpha / 510 (other keeps it), p takes q's colours, then
    // moves toward q as it was by mix and is toned by luminance toward colour
    // by tintAmount. p keeps its alpha through the blend. The third image is
    // not read. Rows run on the worker pool.
    void blendOverlayAndTint(SxImageRgbaBytes* other, const SxImageRgbaBytes* unused, float mix, SxRgbaPixel colour,
                             float tintAmount);
    // Squares of side trunc(width / 20) + 1 (overlapping by one pixel, the
    // later on top), down columns of eleven from the top-left corner; squares
    // outside the image and images narrower than 20 pixels draw nothing.
    void drawSwatchColumns(const std::vector<std::uint32_t>& colours) noexcept;

    //==== Brightness, contrast and gamma (image/SxBrightnessContrast.cpp) ======
    // Red, green and blue of p through brightness (scaled toward 0 or 255) and
    // contrast (limited to -0.99..0.99) into this image; both skipped at 0.
    void adjustBrightnessContrast(const SxImageRgbaBytes* p, float brightness, float contrast,
                                  const SxFloatRect* clip);
    void applyGamma(float gamma);
    // Pencil sketch of p: grey, inverted, box-blurred, soft light over p.
    void applySketch(const SxImageRgbaBytes* p);

    //==== Unsharp mask (image/SxUnsharpMask.cpp) ===============================
    // Sharpens source into this image (source may be this image).
    void unsharpMask(const SxImageRgbaBytes* source, double radius, double amount);
    void unsharpMaskBox(const SxImageRgbaBytes* source, double radius, double amount);

    //==== Brush-dab stamping (image/SxBrushDabStamping.cpp) ===================
    // Takes coverage away from alpha through the brush's dab at the point.
    void stampBrushDab(const SxImageAlphaByte* gate, const SxStrokePoint& point, SxBrush& brush);

    //==== Colour spaces (image/SxColourSpaces.cpp) =============================
    // Every pixel as L*a*b* into out, over the area common to both: floats
    // alpha (0..255), L*, a*, b*; or bytes alpha, L* x 2.55, a* + 128, b* + 128
    // (clamped to 0..255).
    void toLabFloat(SxImageRgbaFloat& out) const noexcept;
    void toLabBytes(SxImageRgbaBytes& out) const noexcept;

    //==== Toning (image/SxToning.cpp) =========================================
    // shiftHue(amount), then each pixel copied to the same position of
    // destination (the area common to both; destination may be this image).
    void shiftHue(SxImageRgbaBytes* destination, float amount) noexcept;
    // SxRgbaPixel::colorizeByLuminance inside rect (clipped to the image; null
    // for the whole image); every pixel keeps its alpha exactly.
    void colorizeByLuminance(SxRgbaPixel colour, float amount, const SxFloatRect* rect = nullptr) noexcept;
    // Dark pixels take the colour, white ones stay white; moved by amount.
    void tintByDarkness(SxRgbaPixel colour, float amount) noexcept;
    // Red, green and blue from dark to light by the pixel's grey; alpha kept.
    void applyDuotone(SxRgbaPixel dark, SxRgbaPixel light) noexcept;
    // Red, green and blue reduced to levels values (2..256; other counts leave
    // the image unchanged): 2 levels give 0 and 255, 4 give 0, 85, 170, 255.
    void posterize(int levels) noexcept;

    //==== Palette recolouring (image/SxPaletteRecolour.cpp) ===================
    // Colours multiplied by the tint where the mask and the tint's alpha allow;
    // alpha kept. Pixels beyond the mask stay.
    void tintThroughMask(const SxImageAlphaByte* mask, SxRgbaPixel tint) noexcept;
    // A ramp of images keyed by the mask: this image at 0, third at 0.25,
    // second at 0.5 and first at 1, neighbours composited between. Over the
    // area all five share.
    void blendFourImagesByMask(const SxImageRgbaBytes* first, const SxImageRgbaBytes* second,
                               const SxImageRgbaBytes* third, const SxImageAlphaByte* mask) noexcept;
    // Opaque black with the palette drawn as a grid of equal cells, row by row.
    void drawSwatchGrid(const SxPalette& palette) noexcept;

    //==== Halftone and scatter (image/SxHalftone.cpp) ==========================
    // As SxImageAlphaByte::scatterPixels, with the random angle over half a turn.
    void scatterPixels(float radius, int seed);

    //==== Warp (image/SxWarpField.cpp) ==========================================
    // Each pixel of rect (null: the whole image; cut to the area this image,
    // source and field share) from source at its position plus the field's
    // displacement times amount, bilinear; a displacement that leads outside
    // source keeps source's pixel at the same position. source may be this image.
    void warpFrom(const SxImageRgbaBytes& source, const SxWarpField& field, float amount,
                  const SxFloatRect* rect = nullptr);

    //==== Oil paint (image/SxOilPaint.cpp) =====================================
    // oilPaintWithMask split in two row parts (the upper on a
    // WeightedMaskThread with a copy of the mask, the lower on the caller,
    // size rows of overlap): the same bytes as on one thread.
    void oilPaintFilter(const SxImageAlphaByte* mask, float size);

    //==== Median (image/SxMedianFilter.cpp) ====================================
    // medianFilterRgba in place, split in two row parts (the upper on a
    // MedianFilterColorThread, the lower on the caller, radius rows of
    // overlap, both cut to the image): the same bytes as on one thread.
    void medianFilterThreaded(int radius);

    //==== Recorded strokes (image/SxStroke.cpp) ===============================
    // This image into destination (which may be this image; the common area)
    // with alpha scaled by a coverage c / 255 taken from the texture, resized
    // (bilinear) to this image's size times scale (at least 1 x 1) and tiled.
    // Below the threshold t = 255 - strength x 255 a texture value v covers
    // nothing; from t on c ramps linearly to 255 at v = 255. Without the ramp
    // flag, a threshold of 0 or less covers fully. A null or empty texture
    // copies the pixels unmasked.
    void maskAlphaWithTiledTexture(SxImageRgbaBytes* destination, const SxImageAlphaByte* texture, float scale,
                                   float strength, bool ramp) const;

    //==== Band masks and levels (image/SxLuminanceLevels.cpp) ==================
    // mask (over the area it shares with this image) = 255 x w of each
    // pixel's brightness v: 1 inside low..high, fading to 0 over feather
    // levels on either side.
    void makeLuminanceBandMask(SxImageAlphaByte* mask, int low, int high, int feather) const;
    // 1 for low <= v < high; otherwise below high + feather the fade by the
    // distance from high (below the band too).
    void makeLuminanceBandMaskUpperFade(SxImageAlphaByte* mask, int low, int high, int feather) const;
    // Red, green and blue of the pixels of rect (null: the whole image) whose
    // alpha is not 0 through the levels table (makeLevelsTable); alpha kept.
    void applyLevels(int black, int white, float gamma, float amount, const SxFloatRect* rect);
    // applyLevels with black and white points from luminanceHistogram (the
    // first bin above 10 from the top, at least 10 from the bottom) and gamma
    // (white - black) / 510. Without such bins the image stays as it is.
    void autoLevels(float amount, const SxFloatRect* rect);
    // Colours divided by alpha (x 255, at most 255) with red and blue
    // exchanged; alpha 0 makes the pixel 0.
    void unpremultiplyReversed();

    //==== Tone overlays (image/SxToneOverlays.cpp) =============================
    // This image = src with its lightness overlaid through masks of src's
    // brightness at blur widths scaled with the size (toneOverlayRadii):
    // highlights, then shadows; saturation scales the overlaid colours. When
    // the sizes differ, the area both share.
    void applyToneOverlays(const SxImageRgbaBytes* src, float shadowStrength, float highlightStrength,
                           float saturation);
    void applyHighlightOverlay(const SxImageRgbaBytes* src, float saturation);
    void applyShadowGreyOverlay(const SxImageRgbaBytes* src, float strength);
    // applyToneOverlays of src after levels with gamma 0.4.
    void applyToneOverlaysLevelled(const SxImageRgbaBytes* src, float shadowStrength, float highlightStrength,
                                   float saturation);
    // The levelled overlays, then dodge and burn through the mid-tone band and
    // a squared multiply through the shadow band.
    void applyToneOverlaysWithBands(const SxImageRgbaBytes* src, float shadowStrength, float highlightStrength,
                                    float saturation);
    // src partly greyed (colourKept 1 keeps the colours), levelled overlays,
    // then sharpened wherever the levelled image is not deep black.
    void applyToneOverlaysSharpened(const SxImageRgbaBytes* src, float shadowStrength, float highlightStrength,
                                    float sharpenAmount, float colourKept);

    //==== Masked layer blends (image/SxMaskedBlends.cpp) =======================
    // Over base (or rect, null for all of it), cut to this image and the mask;
    // images read outside their extent give transparent black; base or blend
    // may be this image. The dodge and burn family: the blend colour of base
    // and blend (grey, (R + G + B) / 3, but in blendDodgeBurnMasked) mixed into
    // this image by the blend's alpha, this image's alpha scaled by the mask,
    // composited over base. Vivid light:
    void blendDodgeBurnMasked(const SxImageRgbaBytes* base, const SxImageRgbaBytes* blend,
                              const SxImageAlphaByte* mask);
    // ... with the mask also scaled by strength:
    void blendDodgeBurnGreyMasked(const SxImageRgbaBytes* base, const SxImageRgbaBytes* blend,
                                  const SxImageAlphaByte* mask, float strength);
    // ... its HLS lightness replaced by its green value:
    void blendDodgeBurnLightnessMasked(const SxImageRgbaBytes* base, const SxImageRgbaBytes* blend,
                                       const SxImageAlphaByte* mask);
    // ... burn alone, dodge alone:
    void blendBurnGreyMasked(const SxImageRgbaBytes* base, const SxImageRgbaBytes* blend,
                             const SxImageAlphaByte* mask);
    void blendDodgeGreyMasked(const SxImageRgbaBytes* base, const SxImageRgbaBytes* blend,
                              const SxImageAlphaByte* mask);
    // Overlay of the grey source's grey on base, over this image, then toward
    // base where the mask is low.
    void blendOverlayGreyMasked(const SxImageRgbaBytes* base, const SxImageRgbaBytes* greySource,
                                const SxImageAlphaByte* mask, const SxFloatRect* rect);
    // This image toward first x second (the squared variant: that product
    // squared) by mask x second's alpha x strength; alpha first's.
    void blendMultiplyMasked(const SxImageRgbaBytes* first, const SxImageRgbaBytes* second,
                             const SxImageAlphaByte* mask, float strength, const SxFloatRect* rect);
    void blendMultiplySquaredMasked(const SxImageRgbaBytes* first, const SxImageRgbaBytes* second,
                                    const SxImageAlphaByte* mask, float strength, const SxFloatRect* rect);
    // Base lit by the light image (mid grey keeps, lighter brightens, darker
    // darkens) in two passes mixed by amount; alpha the light's. Over base's
    // extent cut to this image.
    void blendLightImage(const SxImageRgbaBytes* base, const SxImageRgbaBytes* light, float amount);

    //==== Flood fill (image/SxRegionFills.cpp) =================================
    // Raises mask values over the 4-connected region around start whose
    // colours lie near the start's: each pixel's value is 255 x (1 - the
    // distance, every channel's difference over its tolerance), written where
    // it is above the mask's value. Within the area the mask shares with
    // this image.
    void softFloodFill(SxImageAlphaByte& mask, const SxStrokePoint& start, int redTolerance, int greenTolerance,
                       int blueTolerance, int alphaTolerance) const;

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
    // Frees the pixels, then takes fresh's owned buffer and size (fresh keeps
    // no pixels); the name and the swap-file flag stay.
    void takePixelsOf(SxImageRgbaBytes& fresh) noexcept;
    // Reads a raw file (image/SxRawImageFile.h) into data, width and height,
    // which stay as they are when no pixel was read (result false).
    bool readRawFilePixels(const juce::File& file, SxReadStatus* status);
};
