#pragma once

#include <cstdint>

#include "foundation/SxGeometry.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// A placed, scaled and rotated rectangle: the geometry of everything a user
// places on the canvas and of the group frame the placement tools drag.
//
// The width axis points along (cos o, -sin o) and the height axis along
// (sin o, cos o) in image coordinates (y down), so a positive orientation
// turns the rectangle counter-clockwise on screen. Corners: 0 top-left,
// 1 bottom-left, 2 top-right, 3 bottom-right, as seen before rotation.
//
// Corners and the inverse-mapping cache are refreshed only by update():
// whoever changes center, scale or orientation calls it before mapping,
// testing or drawing (the drawing operations call it themselves).
class SxTransform
{
public:
    SxTransform();
    SxTransform(const SxStrokePoint& center, double orientation, const SxStrokePoint& scale);
    SxTransform(const SxTransform&) = default;
    SxTransform& operator=(const SxTransform&) = default;
    virtual ~SxTransform() = default;

    // Recomputes the corners and the mapping cache.
    virtual void update();
    // Carries the rectangle between image sizes: the center as a position, the
    // scale by the factor of the mode without offset. Does not update.
    virtual void rescale(const SxStrokePoint& newSize, const SxStrokePoint& oldSize, int mode);

    // Whole-number box around the corners.
    SxFloatRect getBounds() const;
    // Image point to unit coordinates (u along the width, v along the height,
    // 0..1 over the rectangle) and back.
    void mapToUnit(float& x, float& y) const;
    void mapFromUnit(float& u, float& v) const;
    // 1 inside; with soft, a linear fall-off over one pixel outside each side.
    float getCoverage(float x, float y, bool soft) const;
    bool contains(const SxStrokePoint& p) const;
    bool intersectsRect(const SxFloatRect& rect) const;
    bool overlaps(SxTransform other) const;
    // Box around the intersection of the two outlines, or the empty value.
    SxFloatRect getIntersectionBounds(const SxTransform& other) const;

    // Handles 0-3 are the corners; 4 top, 5 bottom, 6 left, 7 right middles.
    SxStrokePoint getHandlePoint(int handle) const;
    // Resizes by dragging a handle to p; sizes never fall below minSize.
    // Does not update.
    void dragHandle(int handle, const SxStrokePoint& p, bool constrain, bool keepCentre,
                    const SxStrokePoint& minSize);
    // Carries this rectangle from oldFrame into newFrame; ends with update().
    void remap(SxTransform newFrame, SxTransform oldFrame);

    //==== Drawing through the transform =======================================
    // Every operation updates first and visits only the rectangle's box grown
    // by 2 pixels, clipped to the destination and to clip (when given).
    // Screens the source, stretched over the rectangle, into destination.
    void drawAlphaImage(SxImageAlphaByte& destination, const SxImageAlphaByte& source, const SxFloatRect* clip,
                        bool softEdge, bool interpolate, float opacity);
    // Composites the source, stretched over the rectangle, over destination.
    void drawRgbaImage(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const SxFloatRect* clip,
                       bool softEdge, bool interpolate, float opacity);
    // Composites the source placed by sourcePlacement, limited to this rectangle.
    void drawRgbaImageClipped(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                              SxTransform sourcePlacement, const SxFloatRect* clip, bool softEdge);
    // Screens the rectangle's coverage into destination.
    void fillCoverage(SxImageAlphaByte& destination, const SxFloatRect* clip, bool soft);
    // Composites colour with its alpha shaped by the mask stretched over the rectangle.
    void drawColourThroughMask(SxImageRgbaBytes& destination, const SxImageAlphaByte& mask, std::uint32_t colour,
                               const SxFloatRect* clip, bool softEdge, bool interpolate, float opacity);
    // Overwrites destination with a band along the inside of the sides.
    void drawFrameMask(SxImageAlphaByte& destination, float amount, const SxFloatRect* clip);

    SxStrokePoint center;
    double orientation = 0.0;
    SxStrokePoint scale;

    // Written only by update().
    SxStrokePoint corners[4];
    float mapK0 = 0.0f;
    float mapK1 = 0.0f;
    float mapK2 = 0.0f;
    SxStrokePoint mapOrigin;
    float mapInvWidth = 0.0f;
    float mapAxis[2] = {0.0f, 0.0f};
    float mapVScale = 0.0f;

private:
    // The destination box of the drawing operations (see above).
    SxFloatRect getDrawingBox(int width, int height, const SxFloatRect* clip) const;
};
