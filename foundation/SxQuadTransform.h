#pragma once

#include "foundation/SxGeometry.h"

// Maps a free quadrilateral, given by its four corners, to and from an output
// rectangle of a chosen size, with the bilinear forward mapping and the
// three-coefficient inverse of SxTransform. Corners are numbered as those of
// SxTransform: 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right.
// setCorner does not refresh the cache: call update() before mapping.
class SxQuadTransform
{
public:
    // Corners and cache 0, output size 1 x 1.
    SxQuadTransform();
    // Output size 1 x 1, updated.
    SxQuadTransform(const SxStrokePoint& c0, const SxStrokePoint& c1, const SxStrokePoint& c2,
                    const SxStrokePoint& c3);
    SxQuadTransform(const SxQuadTransform&) = default;
    SxQuadTransform& operator=(const SxQuadTransform&) = default;
    virtual ~SxQuadTransform() = default;

    virtual void update();
    // Average of the corners (pen fields from corner 0).
    virtual SxStrokePoint getCentre() const;
    virtual SxStrokePoint getCorner(int index) const;
    virtual void setCorner(int index, const SxStrokePoint& point);

    // A point of the quadrilateral to output coordinates, and back.
    void mapToOutput(float& x, float& y) const;
    void mapFromOutput(float& x, float& y) const;
    // Axis-aligned test against corner 0, the x of corner 2 and the y of corner 3.
    bool contains(const SxStrokePoint& p) const;

    SxStrokePoint corners[4];
    // Working values of update().
    SxStrokePoint edgeCorner1;
    SxStrokePoint edgeCorner3;
    float invAcross1 = 0.0f;
    float k0 = 0.0f;
    float nMinusOne = 0.0f;
    float k1Numerator = 0.0f;
    float k1 = 0.0f;
    float k2 = 0.0f;
    SxStrokePoint mapOrigin;
    float mapInvWidth = 0.0f;
    float mapAxisX = 0.0f;
    float mapAxisY = 0.0f;
    float mapVScale = 0.0f;
    SxStrokePoint outputSize;
};
