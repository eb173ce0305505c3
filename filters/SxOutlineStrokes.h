#pragma once

#include "image/SxStroke.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Brush strokes along the traced outlines of an image or a mask. Each
// generator traces a grey mask (traceAlphaOutlines), shapes the curves,
// samples them into polylines and appends one stroke per polyline, coloured
// with the image pixel under its middle point, opacity 1. The strokes keep the
// default diameter and softness: the painter takes the dab size from its brush.
//
// Shaping, where a generator shapes, in this order; a value of exactly 0
// skips its step:
//   simplifyDistance: anchors closer than this to the last kept one go;
//   minimumLength: curves whose anchor polyline is at most this long go;
//   handleSmoothing: the handles of inner anchors move this fraction of the
//   way to a smooth tangent.
//
// The sketch generator's jitter draws keyed random numbers, which reseed the
// shared generator: call the generators on one thread at a time.

// Sketch lines: the outlines of the image's local-contrast mask, cut into
// pieces of length 200, each piece followed by 1 to 10 jittered copies of it.
void traceSketchStrokes(const SxImageRgbaBytes& image, SxStrokeList& out, float simplifyDistance,
                        float handleSmoothing, float minimumLength);
// Two layers of edge lines: the local-contrast edges of the image (large
// radius edgeRadius) and those of its blurred negative overlaid on it.
void traceEdgeStrokes(const SxImageRgbaBytes& image, SxStrokeList& out, float edgeRadius,
                      float simplifyDistance, float handleSmoothing, float minimumLength);
// Short strokes (sampled length just over 20) along the outlines of the
// mask's shapes (values above 75); the rest of each outline after its last cut
// is not drawn. Colours are read at the nearest image pixel.
void traceMaskContourStrokes(const SxImageRgbaBytes& image, const SxImageAlphaByte& mask, SxStrokeList& out,
                             float simplifyDistance, float handleSmoothing, float minimumLength);
// The edges of a local-contrast picture as a bright-on-dark grey mask: its
// grey inverted and through the contrast curve (brightness 0.4, contrast 0.95).
void buildContrastEdgeMask(SxImageAlphaByte& mask, const SxImageRgbaBytes& contrast);

// As traceMaskContourStrokes for the shapes of mask values low..high, unshaped.
void traceMaskBandStrokes(const SxImageRgbaBytes& image, const SxImageAlphaByte& mask, int low, int high,
                          SxStrokeList& out);
