/*
 * Paints dabs as GPU sprites into a framebuffer the renderer keeps, and copies its coverage into
 * an alpha mask. Each live dab is drawn at once by addDab and recorded in the open stroke, which
 * commitStroke moves to the stroke list; renderMask rebuilds the mask by replaying that list, and
 * the list can be rescaled or stored as base64 text in a property set. Live and replayed dabs go
 * through makeDabSprite and share one random generator, so the number and order of its draws
 * matter. framebufferWidth and framebufferHeight tell which mask size the framebuffer was made
 * for, 0 meaning none.
 */
#include "gpu/sprites/BrushMaskGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/SxPropertySet.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRenderer.h"
#include "gpu/SpriteSheet.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImagePayload.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The header is three 4-byte integers (version, erase flag, dab count); each dab then takes five
// 4-byte floats.
constexpr int blockHeaderBytes = 12;
constexpr int dabBytes = 20;
const juce::String strokeKeyPrefix = "Stroke_";

// A recorded coordinate as the whole pixel it stands for. Values far outside
// any mask (stored ones come from files) are held where a dab cannot reach the
// mask, so that truncating them stays defined.
float wholePixel(float value, float largerSide)
{
    // For a mask with a larger side of 1000 the limit is 4000 either way, while a dab is at most
    // 2000 x 1.2 = 2400 wide before it is turned. NaN passes through the clamp, so callers must
    // reject it first.
    const float reach = 4.0f * std::max(largerSide, 1.0f);
    return std::trunc(std::clamp(value, -reach, reach));
}

// The index of a "Stroke_" key written as we write them (decimal, no leading
// zeros), or -1.
int strokeIndexOf(const juce::String& key)
{
    if (!key.startsWith(strokeKeyPrefix))
        return -1;
    const juce::String digits = key.substring(strokeKeyPrefix.length());
    // Nine digits at most keep the value within an int. "Stroke_07" is refused because the reader
    // looks strokes up as "Stroke_7".
    if (digits.isEmpty() || digits.length() > 9 || !digits.containsOnly("0123456789")
        || (digits.length() > 1 && digits[0] == '0'))
        return -1;
    return digits.getIntValue();
}

// Unreadable text gives a stroke without dabs rather than an error, so the strokes after it keep
// their index.
BrushMaskStroke readStrokeBlock(const juce::String& text)
{
    BrushMaskStroke stroke;
    juce::MemoryBlock block;
    if (text.isEmpty() || !sxDecodeBase64Text(text, block))
        return stroke;
    const auto* bytes = static_cast<const char*>(block.getData());
    const int size = static_cast<int>(std::min<size_t>(block.getSize(), 0x7fffffff));
    // Reads past the end give 0, so a block cut off inside its header counts as having no dabs.
    auto intAt = [&](int offset) {
        return offset + 4 <= size ? static_cast<int>(juce::ByteOrder::littleEndianInt(bytes + offset)) : 0;
    };
    // This has no bounds check of its own; it relies on the dab count being limited to what the
    // block holds.
    auto floatAt = [&](int offset) {
        float value = 0.0f;
        const std::uint32_t raw = juce::ByteOrder::littleEndianInt(bytes + offset);
        std::memcpy(&value, &raw, sizeof value);
        return value;
    };
    stroke.erase = intAt(4) != 0;
    const int stated = intAt(8);
    // The stated count is not relied on: a 60-byte block holds (60 - 12) / 20 = 2 dabs, so a
    // stated 5 becomes 2 and a negative count becomes 0.
    const int held = size > blockHeaderBytes ? (size - blockHeaderBytes) / dabBytes : 0;
    const int count = std::clamp(stated, 0, held);
    stroke.dabs.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const int at = blockHeaderBytes + dabBytes * i;
        BrushMaskDab dab{floatAt(at), floatAt(at + 4), floatAt(at + 8), floatAt(at + 12), floatAt(at + 16)};
        // Non-finite values are dropped here because the clamps and whole-pixel conversions
        // further on do not remove NaN.
        if (!std::isfinite(dab.x) || !std::isfinite(dab.y) || !std::isfinite(dab.size) || !std::isfinite(dab.angle)
            || !std::isfinite(dab.opacity))
            continue;
        dab.opacity = std::clamp(dab.opacity, 0.0f, 1.0f);
        stroke.dabs.push_back(dab);
    }
    return stroke;
}

// The field order must match the offsets readStrokeBlock uses; JUCE's stream writes these integers
// and floats little-endian, as that reader expects.
juce::String writeStrokeBlock(const BrushMaskStroke& stroke)
{
    juce::MemoryOutputStream out;
    out.writeInt(BrushMaskGenerator::strokeBlockVersion);
    out.writeInt(stroke.erase ? 1 : 0);
    out.writeInt(static_cast<int>(stroke.dabs.size()));
    for (const BrushMaskDab& dab : stroke.dabs)
        for (float value : {dab.x, dab.y, dab.size, dab.angle, dab.opacity})
            out.writeFloat(value);
    return out.getMemoryBlock().toBase64Encoding();
}

// The coverage each buffer pixel holds into the mask, over the inclusive
// rectangle. Coverage is the framebuffer's alpha: the in-bounds read-back
// stores it as the pixel's alpha, the raw read-back of a whole framebuffer
// keeps GL's (red, green, blue, alpha) bytes, where it lands in the last
// byte. (Red would hold the same value but rounds differently in blending.)
void copyCoverage(const SxImageRgbaBytes& buffer, SxImageAlphaByte& mask, int left, int top, int right, int bottom,
                  bool rawBytes)
{
    // Both ends are inclusive and nothing is checked against the image sizes, so callers must pass
    // a rectangle inside both.
    for (int y = top; y <= bottom; ++y)
    {
        std::uint8_t* row = mask.getRowPointer(y);
        for (int x = left; x <= right; ++x)
        {
            const SxRgbaPixel p = buffer.getPixel(x, y);
            row[x] = rawBytes ? p.blue : p.alpha;
        }
    }
}
} // namespace

// A null field is allowed: angleAt then gives every dab the angle 0.
BrushMaskGenerator::BrushMaskGenerator(SxFloatPlane* field) : directionField(field) {}

// The renderer was built on a pointer to the sheet, so it goes first.
BrushMaskGenerator::~BrushMaskGenerator()
{
    renderer.reset();
    spriteSheet.reset();
}

// Takes ownership of the sheet. The sizes are zeroed because the new renderer has no framebuffer
// yet, which makes the next addDab or renderMask create one.
void BrushMaskGenerator::setSpriteSheet(SpriteSheet* sheet)
{
    renderer.reset();
    spriteSheet.reset(sheet);
    renderer = std::make_unique<SpriteRenderer>(spriteSheet.get());
    framebufferWidth = framebufferHeight = 0;
}

// Only committed strokes go; the open stroke, the framebuffer and the mask stay as they are until
// renderMask runs.
void BrushMaskGenerator::clearStrokes()
{
    strokes.clear();
}

// Moves the committed strokes to a new image size without redrawing them; the open stroke is not
// touched. A zero old size or an unknown mode changes nothing.
void BrushMaskGenerator::rescale(SxStrokePoint newSize, SxStrokePoint oldSize, int mode)
{
    if (oldSize.x == 0.0f || oldSize.y == 0.0f || mode < rescaleStretch || mode > rescaleFitCentred)
        return;
    const float rx = newSize.x / oldSize.x, ry = newSize.y / oldSize.y;
    // A dab has a single size, so one factor must serve both axes. From 100 x 100 to 200 x 300 the
    // ratios are 2 and 3: stretch and fill enlarge dabs by 3, the other modes by 2.
    const float sizeFactor = mode == rescaleStretch || mode == rescaleFill ? std::max(rx, ry) : std::min(rx, ry);
    for (BrushMaskStroke& stroke : strokes)
        for (BrushMaskDab& dab : stroke.dabs)
        {
            SxStrokePoint p(dab.x, dab.y);
            p.rescale(newSize, oldSize, mode);
            dab.x = p.x;
            dab.y = p.y;
            dab.size *= sizeFactor;
        }
}

// The erase flag stays set in the open stroke, but addDab writes it again with each dab it
// records. A stroke without dabs is committed too.
void BrushMaskGenerator::commitStroke()
{
    strokes.push_back(current);
    current.dabs.clear();
}

void BrushMaskGenerator::makeBufferFit(const SxImageAlphaByte& mask)
{
    if (buffer != nullptr && buffer->getWidth() == mask.getWidth() && buffer->getHeight() == mask.getHeight())
        return;
    buffer = std::make_unique<SxImageRgbaBytes>(mask.getWidth(), mask.getHeight());
    buffer->clear();
}

// Takes the nearest field cell without blending. With a field 100 wide and a mask 400 wide, x =
// 250 reads column 62; positions outside the mask use its edge.
float BrushMaskGenerator::angleAt(int x, int y, const SxImageAlphaByte& mask) const
{
    if (directionField == nullptr || directionField->data == nullptr || directionField->width <= 0
        || directionField->height <= 0)
        return 0.0f;
    const float fx = float(directionField->width) / float(mask.getWidth());
    const float fy = float(directionField->height) / float(mask.getHeight());
    const float cx = float(std::clamp(x, 0, mask.getWidth() - 1));
    const float cy = float(std::clamp(y, 0, mask.getHeight() - 1));
    const int column = std::clamp(static_cast<int>(cx * fx), 0, directionField->width - 1);
    const int row = std::clamp(static_cast<int>(cy * fy), 0, directionField->height - 1);
    return directionField->data[static_cast<std::ptrdiff_t>(row) * directionField->width + column];
}

// Returns a sprite the caller must delete, or null when there is nothing to draw. Above the
// opacity threshold it draws exactly two random numbers, frame first and scale second, even if the
// sprite is then dropped; changing that would alter how stored strokes replay.
Sprite* BrushMaskGenerator::makeDabSprite(const BrushMaskDab& dab, float largerMaskSide)
{
    // Faint dabs take no random numbers, live or replayed.
    if (!(dab.opacity > 0.01f))
        return nullptr;
    auto sprite = std::make_unique<Sprite>();
    sprite->setTextureStrength(0.0f);
    const int frameCount = spriteSheet != nullptr ? spriteSheet->getFrameCount() : 0;
    // nextFloat stays below 1, so the frame is always a valid index: 0.5 with 12 frames gives
    // frame 6.
    const int frame = static_cast<int>(random.nextFloat() * float(frameCount));
    // A dab is never drawn larger than twice the mask's larger side: beyond
    // that it covers the whole mask anyway.
    const float box = std::clamp(dab.size * 0.75f, 0.0f, 2.0f * largerMaskSide);
    const SxStrokePoint fitted =
        spriteSheet != nullptr ? spriteSheet->getFittedSize(frame, SxStrokePoint(box, box)) : SxStrokePoint(0, 0);
    const float scale = 1.0f + 0.2f * random.nextFloat();
    if (spriteSheet != nullptr)
        sprite->setSheetFrame(*spriteSheet, frame);
    sprite->setSize(fitted.x * scale, fitted.y * scale);
    // The recorded point is the dab's centre, so half the size is taken off; the size must
    // therefore be set before this.
    sprite->setPosition(wholePixel(dab.x, largerMaskSide) - sprite->width * 0.5f,
                        wholePixel(dab.y, largerMaskSide) - sprite->height * 0.5f);
    sprite->setColor(SxRgbaPixel::fromArgb(255, 255, 255, 255));
    sprite->setOpacity(dab.opacity);
    // The sprite is turned a quarter turn from the recorded angle.
    sprite->setOrientation(static_cast<float>(double(dab.angle) + 1.5707963267948966));
    sprite->setTextureStrength(0.0f);
    // A missing sheet also ends here, since its fitted size is 0.
    if (sprite->width < 1.0f || sprite->height < 1.0f)
        return nullptr;
    return sprite.release();
}

// Draws one dab and updates only the part of the mask it touched, reported in changed. Without a
// usable mask or position it returns before changed is written.
void BrushMaskGenerator::addDab(const SxStrokePoint* position, SxImageAlphaByte* mask, float size, float opacity,
                                bool erase, SxFloatRect* changed)
{
    if (mask == nullptr || mask->getWidth() <= 0 || mask->getHeight() <= 0 || position == nullptr)
        return;
    const ScopedGpuRender render;
    const ScopedGpuContext context;
    makeBufferFit(*mask);
    const float largerSide = float(std::max(mask->getWidth(), mask->getHeight()));

    // Once the sizes match, the framebuffer and not the mask is the source of the values copied
    // back, so changes made to the mask elsewhere are not taken up here.
    if (renderer != nullptr && (framebufferWidth != mask->getWidth() || framebufferHeight != mask->getHeight()))
    {
        // No replay made the framebuffer of this size yet: the mask's values
        // are its start (white at the mask's coverage).
        for (int y = 0; y < mask->getHeight(); ++y)
            for (int x = 0; x < mask->getWidth(); ++x)
                buffer->setPixel(SxRgbaPixel::fromArgb(mask->getValue(x, y), 255, 255, 255), x, y);
        SpriteList none;
        if (renderer->renderSprites(buffer.get(), &none, buffer->getWidth(), buffer->getHeight(), true, buffer.get(),
                                    true, false, 0.0f, 1.0f, false))
        {
            // Set only on success, so a failed attempt is caught by the size test below and tried
            // again with the next dab.
            framebufferWidth = mask->getWidth();
            framebufferHeight = mask->getHeight();
        }
    }

    if (changed != nullptr)
        *changed = SxFloatRect();
    // Without a sheet, or a framebuffer that could be made, nothing can be
    // drawn: the mask keeps its values and the dab is not recorded.
    if (renderer == nullptr || framebufferWidth != mask->getWidth() || framebufferHeight != mask->getHeight())
        return;

    SpriteList sprites;
    // The threshold equals makeDabSprite's, so a dab too faint to draw random numbers is not
    // recorded either.
    if (opacity > 0.01f && std::isfinite(position->x) && std::isfinite(position->y) && std::isfinite(size))
    {
        const int ix = static_cast<int>(wholePixel(position->x, largerSide));
        const int iy = static_cast<int>(wholePixel(position->y, largerSide));
        // The size is reduced here and again in makeDabSprite: 100 is recorded as 75 and fitted
        // into a box of 56.25.
        const BrushMaskDab dab{float(ix), float(iy), 0.75f * size, angleAt(ix, iy, *mask), std::min(opacity, 1.0f)};
        if (Sprite* sprite = makeDabSprite(dab, largerSide))
            sprites.push_back(sprite);
        // Recorded even when the sprite was too small to draw, because its two random numbers were
        // used and a replay must use them as well.
        current.dabs.push_back(dab);
        // The flag holds for the whole stroke and the last dab decides it, so commit the stroke
        // before switching between painting and erasing.
        current.erase = erase;
    }

    SxFloatRect bounds;
    renderer->renderSpritesInBounds(buffer.get(), &sprites, buffer->getWidth(), buffer->getHeight(), true, nullptr,
                                    &bounds, false, false, erase);
    for (Sprite* sprite : sprites)
        delete sprite;

    // copyCoverage does no clipping, and a dab may reach over the mask's edge.
    bounds.clipTo(SxFloatRect::ofImage(mask->getWidth(), mask->getHeight()));
    copyCoverage(*buffer, *mask, static_cast<int>(bounds.left), static_cast<int>(bounds.top),
                 static_cast<int>(bounds.right), static_cast<int>(bounds.bottom), false);
    if (changed != nullptr)
        *changed = bounds;
}

// Rebuilds the whole mask from the committed strokes; dabs still in the open stroke are not
// included.
void BrushMaskGenerator::renderMask(SxImageAlphaByte* mask, bool inverted)
{
    if (mask == nullptr || mask->getWidth() <= 0 || mask->getHeight() <= 0)
        return;
    const ScopedGpuRender render;
    makeBufferFit(*mask);
    // All four channels are equal, so the raw read at the end gives the right start value, 255 or
    // 0, even when there is no renderer.
    buffer->fill(inverted ? SxRgbaPixel::fromArgb(255, 255, 255, 255) : SxRgbaPixel::fromArgb(0, 0, 0, 0));
    // A fixed seed makes the same strokes give the same frames and scales on every replay.
    random.setSeed(0);
    if (renderer != nullptr)
    {
        // A new framebuffer replaces (and frees) the one an earlier render kept.
        SpriteList none;
        // Cleared before the attempt, so that after a failure addDab starts a new framebuffer from
        // the mask.
        framebufferWidth = framebufferHeight = 0;
        if (renderer->renderSprites(buffer.get(), &none, buffer->getWidth(), buffer->getHeight(), true, buffer.get(),
                                    true, false, 0.0f, 1.0f, false))
        {
            framebufferWidth = mask->getWidth();
            framebufferHeight = mask->getHeight();
            const float largerSide = float(std::max(mask->getWidth(), mask->getHeight()));
            // Each stroke is a render call of its own, because erasing applies to a whole call and
            // must act on the strokes before it.
            for (const BrushMaskStroke& stroke : strokes)
            {
                SpriteList sprites;
                for (const BrushMaskDab& dab : stroke.dabs)
                    if (Sprite* sprite = makeDabSprite(dab, largerSide))
                        sprites.push_back(sprite);
                renderer->renderSprites(buffer.get(), &sprites, buffer->getWidth(), buffer->getHeight(), true,
                                        nullptr, false, false, 0.0f, 1.0f, stroke.erase);
                for (Sprite* sprite : sprites)
                    delete sprite;
            }
        }
    }
    copyCoverage(*buffer, *mask, 0, 0, mask->getWidth() - 1, mask->getHeight() - 1, true);
}

void BrushMaskGenerator::writeToPropertySet(SxPropertySet* set)
{
    if (set == nullptr)
        return;
    // Keys left from a longer earlier save are not removed here; the count keeps them from being
    // read.
    set->setIntValue("StrokeCount", static_cast<int>(strokes.size()));
    for (size_t i = 0; i < strokes.size(); ++i)
        set->setStringValue(strokeKeyPrefix + juce::String(static_cast<juce::int64>(i)), writeStrokeBlock(strokes[i]));
}

// Replaces the committed strokes, leaving none for a null set; the mask changes only when
// renderMask is called.
void BrushMaskGenerator::readFromPropertySet(SxPropertySet* set)
{
    strokes.clear();
    if (set == nullptr)
        return;
    int lastPresent = -1;
    for (const juce::String& key : set->getAllProperties().getAllKeys())
        lastPresent = std::max(lastPresent, strokeIndexOf(key));
    // The highest key present limits the stored count before memory is reserved: a count of
    // 1000000 with Stroke_4 as the last key gives 5.
    const int count = std::clamp(set->getIntValue("StrokeCount", 0), 0, lastPresent + 1);
    strokes.reserve(static_cast<size_t>(count));
    // A gap in the keys yields an empty stroke, so later ones keep their place.
    for (int i = 0; i < count; ++i)
        strokes.push_back(readStrokeBlock(set->getValue(strokeKeyPrefix + juce::String(i), {})));
}
