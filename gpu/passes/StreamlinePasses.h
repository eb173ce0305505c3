#pragma once

#include "foundation/SxGeometry.h"

class SxImageRgbaBytes;
class SxImageRgbaFloat;

// Streamline smoothing (GPUImageAnisotropic) of an image in place: each pixel
// the average, over the directions 0, angleStep, 2 angleStep, ... degrees, of
// the mean colour along the tensor field (red, green, blue t1, t2, t3; the
// image's own size) for up to sqrt(2 x amplitude) x precision steps, scaled by
// the pixel's alpha. Tile by tile with margins of the walk's reach (tiled
// equals untiled). The caller holds the GPU render lock. False (logged) when
// the field is missing or of another size, or the GPU could not do the work,
// the image then as it was; an image without pixels is left alone (true).
// Alpha comes out 255.
bool streamlineSmoothGpu(SxImageRgbaBytes* image, const SxImageRgbaFloat* tensor, float amplitude, float angleStep,
                         float precision);

// The farthest pixel the walk of that amplitude and precision reaches: each
// step moves at most two pixels along each axis, one more for the linear
// sample at the end.
double streamlineReach(float amplitude, float precision);

// A tensor field in the float image form above; image has the field's size.
class SxTensorField;
void tensorFieldToImage(const SxTensorField& field, SxImageRgbaFloat& image);

class SxImageAlphaByte;

// The tile margin of the streamline smoothing routines below for an image of
// width x height: 25 x the larger side / 1024, raised to streamlineReach so
// that tiles never show.
int anisotropicBlurMargin(int width, int height, float amplitude, float precision);

// The rectangle (inclusive, in tensor pixels) of a tensor image of tensorSize
// that serves tile (column, row) of an image of imageSize cut into tiles of
// tile pixels with margin pixels around them: each axis mapped by its own
// ratio (tensor size / image size), tile edge int(tile x ratio) and margin
// int(margin x ratio), clamped to the tensor and at least one pixel wide and
// high. With equal ratios these are the tensor's own tiles of int(tile x
// ratio) with margin int(margin x ratio).
SxFloatRect getTensorTileRect(SxStrokePoint imageSize, SxStrokePoint tensorSize, int tile, int column, int row,
                              double margin);

// Streamline smoothing of the image in place along a tensor field (null: the
// structure tensors of the image's grey; a field of another size is first
// resized to the image's, nearest neighbour), as streamlineSmoothGpu, the
// walk's strength taken from the mask (the image's size; null: the image's
// alpha). Amplitude 0 leaves the image alone. When the GPU's largest texture
// is below 2000 the image is smoothed on the CPU instead
// (SxImageRgbaBytes::smoothAnisotropic, without the mask, alpha kept). False
// (logged) when the GPU could not do the work or the mask is not the image's
// size, the image then as it was.
bool anisotropicBlurGpu(SxImageRgbaBytes* image, float amplitude, float step, float angleStep, float precision,
                        const SxTensorField* field, const SxImageAlphaByte* mask);

// One direction of that smoothing (GPUImageAnisotropicSinglePass): the field
// turned by startAngle (radians), the image's colours averaged along it, the
// strength from the mask (or the image's alpha). Always on the GPU; the same
// failures as anisotropicBlurGpu.
bool anisotropicBlurSinglePassGpu(SxImageRgbaBytes* image, float amplitude, float step, float precision,
                                  const SxTensorField* field, const SxImageAlphaByte* mask, float startAngle);

// anisotropicBlurGpu's GPU step for the single tile (*column, *row) of a grid
// of tile pixels, with a float tensor image (red, green, blue t1, t2, t3) of
// any size mapped per axis (getTensorTileRect) and a mask of the image's size
// in the walk's strength. Only that tile of the image changes. False (logged)
// without a mask, tensor or tile, for a tile outside the grid or a mask of
// another size, or when the GPU could not do the work; the image then as it was.
bool anisotropicBlurTileGpu(SxImageRgbaBytes* image, float amplitude, float step, float angleStep, float precision,
                            const SxImageRgbaFloat* tensor, const SxImageAlphaByte* mask, const int* column,
                            const int* row, int tile);
