#pragma once

#include <vector>

#include "image/SxCImgBridge.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// A field of symmetric 2 x 2 tensors (a b; b c), one per pixel, stored as
// three planes a, b, c of width x height floats one after another (planar, as
// the image-processing library keeps it). a and c weigh the x and y
// directions, b their coupling. A field may be smaller than the image it
// belongs to (the working size); readers map image positions by the ratio of
// the sizes. The painting effects use it as their brush-direction field.
class SxTensorField
{
public:
    SxTensorField() noexcept = default;
    // width x height tensors, all zero. Throws std::bad_array_new_length for
    // a negative size or one above the library's pixel cap.
    SxTensorField(int width, int height);

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    bool isEmpty() const noexcept { return width <= 0 || height <= 0; }

    // Plane 0 is a, 1 is b, 2 is c; width x height values each.
    float* getPlane(int plane) noexcept { return values.data() + planeOffset(plane); }
    const float* getPlane(int plane) const noexcept { return values.data() + planeOffset(plane); }
    // All three planes one after another.
    float* getData() noexcept { return values.data(); }
    const float* getData() const noexcept { return values.data(); }

    // No checks: the caller keeps (x, y) inside.
    float a(int x, int y) const noexcept { return getPlane(0)[index(x, y)]; }
    float b(int x, int y) const noexcept { return getPlane(1)[index(x, y)]; }
    float c(int x, int y) const noexcept { return getPlane(2)[index(x, y)]; }
    void set(int x, int y, float a, float b, float c) noexcept;

private:
    std::vector<float> values;
    int width = 0;
    int height = 0;

    long planeOffset(int plane) const noexcept { return static_cast<long>(plane) * width * height; }
    long index(int x, int y) const noexcept { return x + static_cast<long>(y) * width; }
};

// The size at which the expensive tensor computations run for an image of
// width x height: the image fitted into a box x box square, plus one on each
// side (4000 x 3000 works at 1001 x 751 with box 1000).
void getTensorWorkingSize(int width, int height, int box, int& workingWidth, int& workingHeight) noexcept;

// Diffusion tensors of the image's red, green and blue: pre-blurred by alpha,
// structure tensors blurred by sigmaBase + 1, made close to the identity where
// the image is flat and to the projection on the local edge direction where it
// has structure; every value scaled by max(width, height) / 1024. The field
// has the working size (box 1000), or the image's size when fullSize is set or
// when resizeBack is set (nearest neighbour). An empty image gives an empty field.
SxTensorField computeDiffusionTensors(const SxImageRgbaBytes* image, float sigmaBase, float alpha, bool resizeBack,
                                      bool fullSize);
// The same from the values of an alpha image.
SxTensorField computeDiffusionTensorsFromAlpha(const SxImageAlphaByte* image, float sigmaBase, float alpha,
                                               bool resizeBack, bool fullSize);
// Diffusion tensors (sharpness 0, anisotropy 1) of planes of any number of
// channels, for smoothing those planes: with atWorkingSize computed on a
// nearest-neighbour copy at the working size (box 1000), scaled by
// max(width, height) / 1024 and resized back to the planes' size (nearest);
// otherwise at the planes' own size and not scaled.
SxCImgFloats diffusionTensorsOfPlanes(const SxCImgBytes& planes, float sigmaBase, float alpha, bool atWorkingSize);
// The field resized to width x height by the image library's nearest-neighbour
// resize (an empty field or size gives zeros).
SxTensorField resizedTensorField(const SxTensorField& field, int width, int height);

// Structure-following tensors of the alpha values at full size, not scaled.
SxTensorField computeStructureTensors(const SxImageAlphaByte* image);
