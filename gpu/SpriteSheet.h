#pragma once

#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

#include "foundation/SxGeometry.h"
#include "image/SxRgbaPixel.h"

class SxImageRgbaBytes;

// One named rectangle of a sprite sheet.
struct SpriteFrame
{
    juce::String name;
    SxFloatRect rectangle{0.0f, 0.0f, 0.0f, 0.0f}; // image pixels, both ends inclusive, after scaling
    std::uint8_t reserved = 0;
    int firstIndex = 0;                            // 6 x frame number: the frame's place in the index list
    SxRgbaPixel averageColour;                     // alpha-weighted mean colour, mean alpha over the frame
    float averageLab[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // 0, then L*, a*, b* of averageColour
};

// A brush atlas: one image holding many brush dabs side by side, and the list
// of its frames read from an XML property list ("count", then "%d_name",
// "%d_x", "%d_y", "%d_width", "%d_height" for frames 1..count).
//
// While the sheet holds its image the pixels are in red, green, blue, alpha
// byte order (keepsRgbaOrder), so that the renderers can upload them as they
// are. A sheet that owns its image (the default) releases it when destroyed or
// reloaded; one that does not reorders the pixels back to alpha, red, green,
// blue and leaves the image with its owner, who must not read it as such while
// the sheet lives. Two sheets must not hold one image at the same time.
class SpriteSheet
{
public:
    // A description may not list more frames than this; more are not read.
    static constexpr int maximumFrameCount = 65536;

    SpriteSheet() = default;
    virtual ~SpriteSheet();
    SpriteSheet(const SpriteSheet&) = delete;
    SpriteSheet& operator=(const SpriteSheet&) = delete;

    virtual void setOwnsImage(bool owns);

    // Takes the image (one reference, when the sheet owns it) and builds the
    // frames from the description, frame sizes and places multiplied by scale.
    // A description that does not parse gives no frames.
    void load(SxImageRgbaBytes* image, const juce::String& description, float scale);

    int getFrameCount() const noexcept { return static_cast<int>(frames.size()); }
    bool isValidFrameIndex(int index) const noexcept { return index >= 0 && index < getFrameCount(); }
    // The frame at index; an index outside the list gives an empty frame
    // (rectangle (0, 0, 0, 0)) instead of reading past the list.
    SpriteFrame& getFrame(int index);
    const SpriteFrame& getFrame(int index) const;

    // The frame's size fitted into box keeping its aspect ratio (x the width,
    // y the height). A frame less than one pixel wide or high, or an index
    // outside the list, fits as (0, 0): no dab is made of it.
    SxStrokePoint getFittedSize(int index, SxStrokePoint box) const;
    // The smallest side of any frame fitted into box; 50000 when no frame has
    // a size (frames without one are passed over).
    float getSmallestFittedExtent(SxStrokePoint box) const;
    // A copy of the frame's pixels, owned by the caller; null for an index
    // outside the list or a frame without pixels.
    SxImageRgbaBytes* copyFrameImage(int index) const;

    SxImageRgbaBytes* getImage() const noexcept { return image; }
    bool getOwnsImage() const noexcept { return ownsImage; }

    struct Vertex
    {
        float x, y, u, v;
    };

    std::vector<SpriteFrame> frames;
    SxImageRgbaBytes* image = nullptr;
    bool ownsImage = true;
    bool keepsRgbaOrder = true;
    std::uint32_t textureName = 0; // the brush texture a renderer last uploaded this sheet into
    // Tells sheets apart where an address cannot: a sheet made where a
    // deleted one lay has another serial. Unique for the run.
    const std::uint64_t serial = takeSerial();
    std::vector<Vertex> vertices;  // four per frame, in frame order
    std::vector<std::uint32_t> indices; // six per frame, in frame order

private:
    static std::uint64_t takeSerial() noexcept;
    void releaseImage();
    static SpriteFrame emptyFrame;
};
