#pragma once

#include <algorithm>
#include <cmath>

#include "foundation/SxGeometry.h"
#include "image/SxPixelMath.h"

// The pixels an operation visits for an inclusive rectangle: columns from
// trunc(left) while the column is at most right, rows likewise, kept within
// a width x height area that every image taking part covers.
struct SxImageSpan
{
    int left = 0, top = 0, right = -1, bottom = -1;

    bool isEmpty() const noexcept { return right < left || bottom < top; }

    static SxImageSpan of(const SxFloatRect& r, int width, int height) noexcept
    {
        SxImageSpan s;
        s.left = std::max(sxTruncCoordinate(r.left), 0);
        s.top = std::max(sxTruncCoordinate(r.top), 0);
        s.right = std::min(sxTruncCoordinate(std::floor(r.right)), width - 1);
        s.bottom = std::min(sxTruncCoordinate(std::floor(r.bottom)), height - 1);
        return s;
    }

    // The optional rectangle (null: the whole w x h image named by the
    // operation), within the common width x height.
    static SxImageSpan ofOptional(const SxFloatRect* r, int namedWidth, int namedHeight, int width,
                                  int height) noexcept
    {
        const SxFloatRect whole = SxFloatRect::ofImage(namedWidth, namedHeight);
        return of(r != nullptr ? *r : whole, width, height);
    }

    // As ofOptional, with a copy of the rectangle first clipped to the named
    // image (SxFloatRect::clipTo: an empty rectangle stands for the whole image).
    static SxImageSpan ofClipped(const SxFloatRect* r, int namedWidth, int namedHeight, int width,
                                 int height) noexcept
    {
        const SxFloatRect whole = SxFloatRect::ofImage(namedWidth, namedHeight);
        if (r == nullptr || namedWidth <= 0 || namedHeight <= 0)
            return of(whole, width, height);
        SxFloatRect clipped = *r;
        clipped.clipTo(whole);
        return of(clipped, width, height);
    }
};
