#pragma once

#include <cstdint>

#include "image/SxStroke.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// The pencil: strokes generated from a source picture and drawn onto a target
// with a pencil brush of pencilSize (whole pixels) by paintPencilStrokes,
// which takes grain, texture (may be null) and textureScale as its paper
// grain. source may be target: the strokes then follow the picture as it was
// before drawing. The generators draw keyed random values from the shared
// generator and the painter shuffles from the system random source: one
// thread at a time.

// Hatching along the tone (pattern 0 on a grid of about density cells, hatch
// strokes of hatchLength turned by hatchAngle) plus pencil lines along the
// edges.
void drawPencilSketch(SxImageRgbaBytes* source, SxImageRgbaBytes* target, int density, int seed, float hatchLength,
                      float hatchRandomness, float pencilSize, float hatchAngle, float grain,
                      SxImageAlphaByte* texture, float textureScale);

// The pencil lines along the edges alone.
void drawPencilEdgeStrokes(SxImageRgbaBytes* source, SxImageRgbaBytes* target, int density, int seed,
                           float pencilSize, float grain, SxImageAlphaByte* texture, float textureScale);

// The size the tone strokes are found at: the source fitted centred into
// 1500 x 1500 (up or down), one pixel more each way than the fitted
// rectangle's sides (a 3000 x 2000 source is worked at 1501 x 1001).
SxStrokePoint pencilToneWorkSize(int width, int height) noexcept;

// Pencil strokes chained along the tone of a copy of source at
// pencilToneWorkSize, appended to out, then carried back to the source's size
// (SxStroke::rescale) and given colour. Strokes already in out stay as they
// are.
void generatePencilToneStrokes(SxImageRgbaBytes& source, SxStrokeList& out, int density, int seed, float pencilSize,
                               std::uint32_t colour, float detail);

// The tone strokes drawn onto target.
void drawPencilToneStrokes(SxImageRgbaBytes* source, SxImageRgbaBytes* target, int density, int seed,
                           float pencilSize, float grain, SxImageAlphaByte* texture, float textureScale,
                           std::uint32_t colour, float detail);
