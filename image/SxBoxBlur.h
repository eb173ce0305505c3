#pragma once

#include "foundation/SxGeometry.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
struct SxFloatPlane;
struct SxUShortPlane;

// Running-sum box blurs: each output value is the mean of the (2R + 1)-square
// window centred on it, R = trunc(radius + 0.5), cut to the area common to
// source and destination (the window shrinks at the borders; nothing is
// mirrored). The cost per value does not depend on the radius. The source may
// be the destination. A radius below 1 copies (the float plane always blurs).
// The colour-image members are SxImageRgbaBytes::boxBlur and
// SxImageRgbaBytes::boxBlurAlphaWeighted.
//
// A clip rectangle (inclusive, null for the whole area) limits the values
// written; the windows of its border values still read outside it.
void boxBlurAlpha(const SxImageAlphaByte* source, SxImageAlphaByte* destination, float radius,
                  const SxFloatRect* clip = nullptr);
void boxBlurFloatPlane(const SxFloatPlane* source, SxFloatPlane* destination, float radius,
                       const SxFloatRect* clip = nullptr);
void boxBlurUShortPlane(const SxUShortPlane* source, SxUShortPlane* destination, float radius,
                        const SxFloatRect* clip = nullptr);

// Blurs whose strength follows a fractional radius: below 3 the result lies
// between the box blurs of floor(r) and ceil(r); from 3 on two box passes of
// trunc(r / 2 + 0.5) approach a triangle-weighted blur.
void blurRgbaFractional(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float radius);
void blurAlphaFractional(const SxImageAlphaByte* source, SxImageAlphaByte* destination, float radius);

// The fractional scheme one level up: radii of 3 and more also vary smoothly.
void blurRgbaContinuous(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float radius);
void blurAlphaContinuous(const SxImageAlphaByte* source, SxImageAlphaByte* destination, float radius);

// A new copy of the image; the caller owns it.
SxImageAlphaByte* cloneAlphaImage(const SxImageAlphaByte* image);
