#pragma once

#include <cstdint>

#include "foundation/SxGeometry.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
namespace juce
{
class Random;
}

// A rotated ellipse with a soft edge that marks where a painting keeps more
// detail. Its own x axis points along (cos o, sin o) and its y axis along
// (-sin o, cos o) in image coordinates (y down): a positive orientation turns
// it clockwise on screen, the opposite sense to SxTransform.
//
// The cached trigonometry is refreshed only by updateTransform(): call it
// after changing orientation or radii and before mapping or testing (the
// rendering and drawing operations call it themselves).
struct SxDetailEllipse
{
    SxStrokePoint center;
    SxStrokePoint radii;
    double orientation = 0.0;
    // Fraction of the normalised radius where the fall-off begins (0..1).
    double feather = 0.4;
    bool selected = false;

    // Written by updateTransform().
    double cosOrientation = 1.0;
    double sinOrientation = 0.0;
    double cosNegOrientation = 1.0;
    double sinNegOrientation = 0.0;
    double invRadiusX = 0.0;
    double invRadiusY = 0.0;

    // Returns 1 / radii.x.
    double updateTransform();
    // 0 at the centre, 1 on the ellipse.
    double getNormalisedDistance(const SxStrokePoint& p) const;
    // The normalised distance is below 1.
    bool contains(const SxStrokePoint& p) const;
    // Middle of a side of the rotated box: 0 top, 1 right, 2 bottom, 3 left;
    // any other index gives (0, 0).
    SxStrokePoint getHandlePoint(int index) const;
    // Whole-number box around the rotated box of the ellipse.
    SxFloatRect getBounds() const;
    // Carries the ellipse between image sizes: the center as a position, the
    // radii by the factor of the mode without offset.
    void rescale(const SxStrokePoint& newSize, const SxStrokePoint& oldSize, int mode);

    // Unit-circle coordinates to image coordinates and back.
    void localToWorld(SxStrokePoint& p) const;
    void worldToLocal(SxStrokePoint& p) const;
    float getRadiusAtAngle(double angle) const;
    // Corners of the rotated box: 0 (-1, -1), 1 (1, -1), 2 (-1, 1), 3 (1, 1).
    SxStrokePoint getBoxCorner(int index) const;
    SxStrokePoint getPointAtAngle(double angle) const;

    // 0 in the core, 1 on and outside the ellipse (smoothstep in between).
    // The feather is taken at float precision unless exactFeather is set.
    float getFalloff(float x, float y, bool exactFeather = false) const;

    //==== Rendering and drawing ==============================================
    // Overwrites mask pixels with the fall-off (inverted: 255 in the core),
    // dithered by up to 1.5 levels from the system random source. With boxOnly
    // only the ellipse's box, clipped to the mask, is written.
    void renderMask(SxImageAlphaByte& mask, bool invert, bool boxOnly);
    // The same with the dither drawn from random: one generator state gives
    // one set of bytes.
    void renderMask(SxImageAlphaByte& mask, bool invert, bool boxOnly, juce::Random& random);
    // Rows firstRow..endRow - 1 of the whole-mask rendering, dithered from
    // random (a row's dither comes after the rows above it in the range).
    // Reads only: the cached transform must be up to date, and several
    // threads may render separate rows of one ellipse.
    void renderMaskRows(SxImageAlphaByte& mask, bool invert, int firstRow, int endRow, juce::Random& random) const;
    void drawOutline(SxImageAlphaByte& image, bool erase);
    void drawOutlineRgba(SxImageRgbaBytes& image, bool erase);
    void drawHandles(SxImageRgbaBytes& image, bool erase, int handleRadius, int crossSize, bool drawCentre);
    // Composites colour with its alpha shaped by the fall-off (strongest
    // outside the ellipse unless inverted).
    void renderColour(SxImageRgbaBytes& image, std::uint32_t colour, bool invert);

private:
    // R(orientation) * (x, y), skipped when the orientation is exactly 0.
    void rotate(double& x, double& y) const;
};
