// A brush dab: size, softness and opacity turned into a small single-channel
// stamp with a flat core and a smoothstep fall-off to zero at the rim. The
// mask-painting operations stamp it along strokes and the brush tools show it
// as their cursor. A brush is immutable in use: another size, softness or
// opacity means a new brush.
#pragma once

#include <cstdint>

class SxImageAlphaByte;

class SxBrush
{
public:
    // size is the dab diameter in whole pixels; softness (0..1) is the share
    // of the radius taken by the fall-off; opacity (0..1) the core's value.
    // Owners call buildDab right after construction.
    SxBrush(int size, float softness, float opacity);
    virtual ~SxBrush();

    SxBrush(const SxBrush&) = delete;
    SxBrush& operator=(const SxBrush&) = delete;

    // (Re)builds the dab: max(trunc(size + 0.99), 1) pixels square (a shape
    // image sets the height by its aspect ratio).
    virtual void buildDab();

    // The dab at a scale: max(trunc(w * sx), 1) x max(trunc(h * sy), 1).
    // The dab itself when that is its size, else one cached bilinear copy,
    // rebuilt when the size changes. Owned by the brush, valid until the
    // next call or the brush's deletion.
    virtual SxImageAlphaByte* getScaledDab(float sx, float sy);

    // The byte of the cached scaled copy (of the dab itself while there is
    // none) at column (int) x, row (int) y; no bounds check.
    virtual std::uint8_t sample(float x, float y);

    // Gives the brush new settings and rebuilds its dab (any scaled copy is
    // dropped). For a generator that sizes the brush of the strokes it makes;
    // not while a dab handed out earlier is still in use.
    void reconfigure(float newSize, float newSoftness, float newOpacity);

    float getSize() const noexcept { return size; }
    float getSoftness() const noexcept { return softness; }
    float getOpacity() const noexcept { return opacity; }

protected:
    SxImageAlphaByte* dab = nullptr;
    SxImageAlphaByte* scaledDab = nullptr;
    // Optional shape stretched to the dab and weighted by the fall-off; the
    // brushes of this system leave it empty. Owned.
    SxImageAlphaByte* shape = nullptr;
    float size;
    float softness;
    float opacity;
};
