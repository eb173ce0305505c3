#pragma once

#include <cstdint>
#include <vector>

#include <vector>

#include "foundation/SxGeometry.h"
#include "foundation/SxPointList.h"
#include "foundation/SxSmartPtr.h"

#include "foundation/SxReadStatus.h"

namespace juce
{
class Image;
class String;
}

class SxBrush;
class SxRegionLabelMap;
class SxImageRgbaBytes;
class SxStroke;
class SxTensorField;
class SxPropertySet;

// The single-channel 8-bit image of the library (masks, brush stamps, grey
// textures): width x height bytes row by row with no padding (value (x, y) is
// byte x + y * width), 0 nothing to 255 full, reference counted.
//
// An empty image may be made a view of rows that belong to someone else
// (makeViewOf); the maker detaches the view (detachView) before deleting it.
// A view never frees the bytes it points at.
//
// Rectangles are inclusive SxFloatRect values; a null rectangle pointer means
// the whole image.
class SxImageAlphaByte : public SxSmartPtr
{
public:
    //==== Construction =======================================================
    SxImageAlphaByte();
    // width x height zero bytes. A negative size or one above the library's
    // pixel cap throws std::bad_array_new_length.
    SxImageAlphaByte(int width, int height);
    // A copy of source.
    explicit SxImageAlphaByte(const SxImageAlphaByte* source);
    // The grey of a colour image: (red + green + blue) / 3 per pixel, alpha ignored.
    explicit SxImageAlphaByte(const SxImageRgbaBytes& colour);
    // From a framework image: RGB (r + g + b) / 3; ARGB 0 where alpha is 0,
    // else (r + g + b) / 3 of the stored premultiplied bytes; single channel copied.
    explicit SxImageAlphaByte(const juce::Image& image);
    ~SxImageAlphaByte() override;

    SxImageAlphaByte(const SxImageAlphaByte&) = delete;
    SxImageAlphaByte& operator=(const SxImageAlphaByte&) = delete;

    //==== Fields =============================================================
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    std::uint8_t* getData() noexcept { return data; }
    const std::uint8_t* getData() const noexcept { return data; }
    std::uint8_t* getRowPointer(int y) noexcept { return data + static_cast<std::ptrdiff_t>(y) * width; }
    const std::uint8_t* getRowPointer(int y) const noexcept
    {
        return data + static_cast<std::ptrdiff_t>(y) * width;
    }
    // No checks: the caller keeps (x, y) inside.
    std::uint8_t getValue(int x, int y) const noexcept { return data[x + static_cast<std::ptrdiff_t>(y) * width]; }
    void setValue(int x, int y, std::uint8_t v) noexcept { data[x + static_cast<std::ptrdiff_t>(y) * width] = v; }

    //==== Views ==============================================================
    // Points this image at width x height bytes owned elsewhere (its own
    // pixels are freed first). The bytes must outlive the view.
    void makeViewOf(std::uint8_t* rows, int width, int height) noexcept;
    // Drops the view: no pixels, 0 x 0.
    void detachView() noexcept;
    bool isView() const noexcept { return view; }

    //==== Copies, sampling and scaled drawing ================================
    void copyPixelsFrom(const SxImageAlphaByte* source) noexcept;
    // Red bytes (the second of each four) of a buffer of four bytes a pixel,
    // rows stride bytes apart, whose first pixel is rect's top-left corner,
    // into rect (inclusive, truncated); rows and columns outside this image
    // are skipped.
    void copyRedRectFromBuffer(const std::uint8_t* buffer, int stride, const SxFloatRect& rect) noexcept;
    // Red bytes of a tile read back with margins (the columns and rows of
    // margin on each side): the tile rect shrunk by the margins is written,
    // taken from the buffer past its margins; clipped to this image.
    void copyRedTileInteriorFrom(const std::uint8_t* buffer, int stride, const SxFloatRect& rect,
                                 const SxFloatRect& margins) noexcept;
    // Truncates srcRect's edges in place; clipped to both images.
    void copyRectFrom(const SxImageAlphaByte* source, SxFloatRect& srcRect, const SxStrokePoint& dest) noexcept;
    // Mode 0 nearest (point inside), 1 bilinear in 1/256 steps (x inside),
    // 3 nearest clamped, any other bicubic convolution.
    std::uint8_t samplePixel(float x, float y, int mode) const noexcept;
    std::uint8_t* samplePixel(std::uint8_t& out, float x, float y, int mode) const noexcept
    {
        out = samplePixel(x, y, mode);
        return &out;
    }
    // Draws srcRect of source into dstRect of this image; truncates both
    // rectangles in place. Modes: 0 nearest, 1 bilinear, 2 bicubic, 3 area
    // average, 4 bilinear when enlarging else area average; others draw nothing.
    void drawScaled(const SxImageAlphaByte* source, SxFloatRect& srcRect, SxFloatRect& dstRect, int mode) noexcept;
    void resizeTo(int newWidth, int newHeight, int mode);

    //==== Framework images, bounds, fills and rotations =======================
    juce::Image toImage() const;
    // Copies the values inside rect (truncated to whole pixels, clipped to
    // this image and to image) into image as opaque grey, when image is a
    // 32-bit ARGB image; other formats are left as they are.
    void copyRegionToImage(juce::Image& image, SxFloatRect rect) const;
    // Inclusive bounds of the values above threshold, or (width, height, 0, 0).
    SxFloatRect getBoundsAbove(std::uint8_t threshold) const noexcept;
    // Unclipped: the rectangle must lie inside the image.
    void fillRect(const SxFloatRect& rect, std::uint8_t value) noexcept;
    // (int)(v * 255) of each value (clamped first) over the common area.
    void copyFromFloatMap(const float* values, int mapWidth, int mapHeight) noexcept;
    void rotateClockwise();
    void rotate180();
    void rotateCounterClockwise();

    //==== Mask arithmetic ====================================================
    // Takes the colour image's size; each value (red + green + blue) / 3.
    void setFromRgbaAverage(const SxImageRgbaBytes& source);
    // Takes the colour image's size; each value the pixel's alpha.
    void setFromAlphaChannel(const SxImageRgbaBytes& source);
    void invert(const SxFloatRect* rect = nullptr) noexcept;
    void screenWith(const SxImageAlphaByte& other, const SxFloatRect* rect = nullptr) noexcept;
    void mixWith(const SxImageAlphaByte& other, float amount) noexcept;
    void fade(float amount, const SxFloatRect* rect = nullptr) noexcept;
    void clear() noexcept;
    void fill(std::uint8_t value) noexcept;
    void multiplyBy(const SxImageAlphaByte& other, const SxFloatRect* rect = nullptr) noexcept;
    void drawLine(const SxStrokePoint& from, const SxStrokePoint& to, std::uint8_t value) noexcept;

    //==== Drawing helpers ====================================================
    // A line of the given thickness (thickness 1: drawLine), clipped to the image.
    void drawThickLine(const SxStrokePoint& a, const SxStrokePoint& b, std::uint8_t value, float thickness) noexcept;
    // A plain (cornerSize 0) or rounded rectangle in grey values filled and
    // outlined through the framework's renderer, then copied back.
    void drawRectWithGraphics(const SxFloatRect& rect, std::uint8_t fillValue, std::uint8_t outlineValue,
                              float cornerSize, float lineThickness);

    //==== Row access ========================================================
    // Rows are not checked: the caller keeps y inside.
    void setRow(const std::uint8_t* in, int y) noexcept;
    void getRow(std::uint8_t* out, int y) const noexcept;

    //==== Smoothing along tensor fields ======================================
    // Explicit diffusion steps along the field (built from the image when
    // null), on a 16-bit copy of the values.
    void diffuseAlongTensors(float strength, const SxTensorField* field = nullptr);

    //==== Halftone and scatter (image/SxHalftone.cpp) ==========================
    // Seeds the shared generator with seed and, in row order and in place,
    // writes each value at a random offset within radius (angles over a full
    // turn); offsets outside the image are dropped. Radius 0 changes nothing.
    void scatterPixels(float radius, int seed);

    //==== Levels (image/SxLuminanceLevels.cpp) ================================
    // Every value of rect (cut to integers and to the image; null the whole
    // image) that is not 0 through the levels table (makeLevelsTable); 0 stays.
    void applyLevels(int black, int white, float gamma, float amount, const SxFloatRect* rect);

    //==== Property-set payloads ==============================================
    // As for the colour image, one byte per value. Returns false and writes
    // nothing when a side exceeds 32767.
    virtual bool writeToPropertySet(SxPropertySet& set, const juce::String& prefix, bool legacyForm) const;
    static SxImageAlphaByte* createFromPropertySet(const SxPropertySet& set, const juce::String& prefix,
                                                   bool legacyForm, SxReadStatus* status = nullptr);

    //==== Brush-dab stamping (image/SxBrushDabStamping.cpp) ===================
    // Adds the brush's dab at the point over the remaining headroom, scaled
    // by opacity and the point's pressure; a null gate lets everything through.
    void paintBrushDab(const SxImageAlphaByte* gate, const SxStrokePoint& point, std::uint8_t opacity,
                       SxBrush& brush);
    // Takes the dab away, scaled by strength and the point's pressure; never below 0.
    void eraseBrushDab(const SxImageAlphaByte* gate, const SxStrokePoint& point, SxBrush& brush, float strength);
    // The same, ungated, at every point in order: the results equal one call
    // per point, done faster for long runs of one brush.
    void paintBrushDabs(const SxStrokePointList& points, std::uint8_t opacity, SxBrush& brush);
    void eraseBrushDabs(const SxStrokePointList& points, SxBrush& brush, float strength);

    //==== Recorded strokes (image/SxStroke.cpp) ===============================
    // Replays the strokes in order into this mask, a dab at every point with
    // one brush of the stroke's whole diameter (softness 0.5) shared by every
    // call of the process: erasing strokes take strength = opacity away,
    // painting ones add the opacity byte (opacity x 255 up to 1, else the
    // opacity itself, at most 255). Colour and softness play no part.
    void paintStrokeList(const std::vector<SxStroke>& strokes);
    // Every value m moved toward g / 255 x m by strength, g from the texture
    // resized (bilinear) to this image's size times scale (at least 1 x 1)
    // and tiled: linear, g = (gain + 0.25) x texture value; else the value
    // through a darkening and a contrast curve. A null or empty texture
    // changes nothing.
    void modulateWithTiledTexture(const SxImageAlphaByte* texture, float scale, float gain, bool linear,
                                  float strength);

    //==== Median (image/SxMedianFilter.cpp) ====================================
    // medianFilterAlpha in place, split in two row parts (the upper on a
    // MedianFilterAlphaThread, the lower on the caller, radius rows of
    // overlap, both cut to the image): the same bytes as on one thread.
    void medianFilterThreaded(int radius);

    //==== Palette (image/SxPalette.cpp) =========================================
    // Reduces the values to at most maxLevels grey levels through the colour quantizer.
    void quantizeGrayLevels(int maxLevels, bool dither);

    //==== Blend operations (image/SxBlendOperations.cpp) ======================
    void blendLighten(const SxImageAlphaByte* p, const SxImageAlphaByte* q, float factor);
    // clamp(red x wr + green x wg + blue x wb) of source.
    void setFromChannelMix(const SxImageRgbaBytes* source, float wr, float wg, float wb, const SxFloatRect* clip);

    //==== Brightness, contrast and gamma (image/SxBrightnessContrast.cpp) ======
    // Every value of p through brightness and contrast into this image.
    void applyContrastCurve(const SxImageAlphaByte* p, float brightness, float contrast);
    void applyGamma(float gamma);

    //==== Unsharp mask (image/SxUnsharpMask.cpp) ===============================
    // Sharpens source into this image at a radius that need not be whole.
    void unsharpMaskFractional(const SxImageAlphaByte* source, float amount, float radius);

    //==== Toning (image/SxToning.cpp) =========================================
    // Every value reduced to levels values (2..256; other counts change nothing).
    void posterize(int levels) noexcept;

    //==== SUSAN edges (image/SxSusanEdges.cpp) and thinning (image/SxLineThinning.cpp)
    // In place: 255 everywhere with 0 on one-pixel SUSAN edge lines (3 x 3
    // form, brightness threshold 20). Images under 5 x 5 become all 255.
    void detectSusanEdges();
    // In place: the set values (200 and up) thinned to 8-connected lines one
    // pixel wide, keeping line ends and connections; removed pixels become 0,
    // values below 200 stay as they are.
    void thinLines();

    //==== Edge and line masks (image/SxEdgeMasks.cpp) ==========================
    // Into destination (this image may be it), over the common area: 0 where a
    // value is darker than this image blurred by radius (blurAlphaFractional)
    // by more than (1 - sensitivity) x 12.75, the sensitivity held to 0..1;
    // 255 elsewhere. Dark lines on white: a pencil look.
    void thresholdAgainstLocalMean(SxImageAlphaByte* destination, float radius, float sensitivity) const;
    // Into destination (this image may be it), over the common area: each
    // value over this image blurred by radius (blurAlphaFractional), held to
    // 0..1, as 0..255 (a zero blur gives 255 for a value above 0), then
    // levels black 120, white 255, gamma level x 0.5 - 0.1.
    void normalizeLocalContrast(SxImageAlphaByte* destination, float radius, float level) const;
    // The same in the older argument order; the third value is not used.
    void normalizeLocalContrast(SxImageAlphaByte* destination, float radius, float unused, float level) const
    {
        normalizeLocalContrast(destination, radius, level);
    }

    //==== Connected regions (image/SxRegionFills.cpp) ==========================
    // Writes label over the 4-connected region of values at or above
    // threshold around (x, y) whose labels are still 0, within the area the
    // map shares with this image; box receives the region's inclusive extent
    // (a start outside the area changes nothing).
    void labelRegion(SxRegionLabelMap& labels, int threshold, SxFloatRect& box, int x, int y,
                     std::uint16_t label) const;
    // labelling: each region of values at or above threshold whose first
    // pixel (row by row) lies in clip (inclusive; null the whole image) gets
    // the next label (from 1) in labels (zeroed first; null: a map of its
    // own), its box appended to regions and that pixel to starts, while
    // regions holds fewer than maxListedRegions boxes. Otherwise one box of
    // all such pixels of clip is appended (none when there are none), and
    // they get label 1 in a given map.
    void findRegions(SxRegionLabelMap* labels, std::vector<SxFloatRect>& regions, SxStrokePointList& starts,
                     int threshold, bool labelling, const SxFloatRect* clip = nullptr) const;

    //==== Grain and noise textures (image/SxGrainTextures.cpp) =================
    // Every value v becomes trunc(v x (1 - amount)), held to 0..255.
    void scaleValues(float amount) noexcept;
    // Every value, row by row, through an inverted ramp with a dither of one
    // system random draw a value: x = 1 - v / (high - low) held to 0..1, then
    // (1 - (1 - x)^2) x 255 + (draw - 0.5) x 3, held to 0..255. With high
    // equal to low the ramp is a step: x is 1 below low and 0 from low on.
    void noisyInverseRamp(int low, int high);
    // Overwrites every value with grain of the seed: seven octaves of lattice
    // noise at the divisor scale / 15 x size, summed and scaled to 0..255.
    // origin gives the column and row of this image's first value in a larger
    // image; filling the larger image's rows in runs with their origins gives
    // the bytes of one fill of the whole.
    void fillGrainNoise(float scale, float size, int seed, const SxStrokePoint& origin);
    // fillGrainNoise with origin (0, 0), the top half of the rows on a
    // GenerateGrainThread and the rest on the caller (one thread with a single
    // processor): the same bytes either way.
    void generateGrain(float scale, float size, int seed);
    // Overwrites every value with the roughen field of the seed: four octaves
    // of the grain's lattice noise at the divisor cellSize / 15 x cellScale,
    // each pixel interpolated between the lattice values of its own cell (also
    // when a pixel step spans several cells), on the calling thread alone.
    // offset gives this image's first row in a larger image (offset.x is 0).
    void fillRoughenNoise(float cellSize, float cellScale, int seed, const SxStrokePoint& offset);
    // fillRoughenNoise with offset (0, 0), the top half of the rows on a
    // GenerateRoughenImageThread and the rest on the caller: two threads at
    // most, the same bytes as one fill.
    void generateRoughenImage(float cellSize, float cellScale, int seed);

private:
    std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    bool view = false;

    // Replaces the bytes by an owned zeroed buffer (checked against the pixel
    // cap; throws before anything changes).
    void allocatePixels(int newWidth, int newHeight);
    void freePixels() noexcept;
    // Exchanges pixels, sizes and view flags with other.
    void swapPixels(SxImageAlphaByte& other) noexcept;
    // Replaces the pixels by a newWidth x newHeight copy in which mapping(x, y)
    // gives the new position of the value at (x, y).
    template <typename Mapping>
    void turn(int newWidth, int newHeight, Mapping mapping);
};
