#pragma once

#include "foundation/SxPointList.h"

// One committed brush-line stroke of a layer's brush mask: its points, the
// brush size and opacity it was painted with, and whether it removed paint.
struct SxPointMask
{
    SxPointMask(SxStrokePointList strokePoints, float size, float opacity, bool remove)
        : points(std::move(strokePoints)), brushSize(size), brushOpacity(opacity), shouldRemove(remove)
    {
    }

    SxStrokePointList points;
    float brushSize;
    float brushOpacity;
    bool shouldRemove;
};
