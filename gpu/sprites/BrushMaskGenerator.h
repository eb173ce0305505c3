#pragma once

#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "foundation/SxGeometry.h"

class Sprite;
class SpriteRenderer;
class SpriteSheet;
class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxPropertySet;
struct SxFloatPlane;

// One recorded dab: centre in mask pixels (whole numbers), size (0.75 x the
// size it was given), the direction-field angle at the centre in radians and
// the opacity 0..1.
struct BrushMaskDab
{
    float x = 0.0f, y = 0.0f, size = 0.0f, angle = 0.0f, opacity = 0.0f;

    bool operator==(const BrushMaskDab& o) const noexcept
    {
        return x == o.x && y == o.y && size == o.size && angle == o.angle && opacity == o.opacity;
    }
};

struct BrushMaskStroke
{
    std::vector<BrushMaskDab> dabs;
    bool erase = false;
};

// Paints brush dabs into an 8-bit mask on the GPU: each dab a white sprite of
// a random frame of the sheet, scaled by a random 1 .. 1.2 and turned a quarter
// turn from the direction field's angle under it. The dabs are recorded as
// strokes (painting or erasing) that can be replayed from the start into a
// fresh mask, rescaled with the picture, and kept in a property set
// ("StrokeCount", "Stroke_0", ...). The random sequence starts from seed 0 at
// construction and at every replay, so a replay reproduces the live painting.
//
// One thread at a time; addDab and renderMask take the GPU render lock.
class BrushMaskGenerator
{
public:
    static constexpr int strokeBlockVersion = 256;

    // The field (angles in radians) is not owned; null reads as angle 0.
    explicit BrushMaskGenerator(SxFloatPlane* directionField);
    virtual ~BrushMaskGenerator();
    BrushMaskGenerator(const BrushMaskGenerator&) = delete;
    BrushMaskGenerator& operator=(const BrushMaskGenerator&) = delete;

    // Removes the committed strokes; the current stroke and the random
    // sequence stay.
    virtual void clearStrokes();
    // Scales the committed dabs' positions and sizes from oldSize to newSize
    // (SxRescaleMode; any other mode, or an old size with a side of 0, leaves
    // them).
    virtual void rescale(SxStrokePoint newSize, SxStrokePoint oldSize, int mode);
    // Paints one dab at the truncated position into the mask, records it in the
    // current stroke and returns in changed the refreshed mask rectangle (the
    // whole mask when nothing was drawn). Before any renderMask of the mask's
    // size the mask's own values are laid into a new framebuffer first.
    // Without a sheet nothing is drawn or recorded and the mask is left alone
    // (changed is then the empty rectangle).
    virtual void addDab(const SxStrokePoint* position, SxImageAlphaByte* mask, float size, float opacity, bool erase,
                        SxFloatRect* changed);
    // Appends a copy of the current stroke to the committed ones and empties
    // its dabs; its erase flag stays.
    virtual void commitStroke();
    // Replays every committed stroke into a mask cleared to 0 (255 when
    // inverted), replacing the framebuffer an earlier render kept.
    virtual void renderMask(SxImageAlphaByte* mask, bool inverted);
    // Loads the strokes a set holds, replacing the committed ones. Sets come
    // from files: the strokes are bounded by the "Stroke_" keys present (a
    // missing one before the last loads empty), each block's dabs by its
    // length; a dab with a value that is not a finite number is dropped and
    // opacities are held to 0..1.
    virtual void readFromPropertySet(SxPropertySet* set);
    virtual void writeToPropertySet(SxPropertySet* set);

    // Takes the sheet over (replacing the one before) and makes a new renderer on it.
    void setSpriteSheet(SpriteSheet* sheet);

    const std::vector<BrushMaskStroke>& getStrokes() const noexcept { return strokes; }
    const BrushMaskStroke& getCurrentStroke() const noexcept { return current; }

private:
    // The sprite of a dab, or null when it is too faint or too small to draw.
    Sprite* makeDabSprite(const BrushMaskDab& dab, float largerMaskSide);
    void makeBufferFit(const SxImageAlphaByte& mask);
    float angleAt(int x, int y, const SxImageAlphaByte& mask) const;

    std::vector<BrushMaskStroke> strokes;
    BrushMaskStroke current;
    std::unique_ptr<SpriteRenderer> renderer;
    std::unique_ptr<SpriteSheet> spriteSheet;
    SxFloatPlane* directionField = nullptr;
    std::unique_ptr<SxImageRgbaBytes> buffer;
    juce::Random random{0};
    // The size of the framebuffer the renderer keeps; 0 x 0 when it keeps none.
    int framebufferWidth = 0, framebufferHeight = 0;
};
