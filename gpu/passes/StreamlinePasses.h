#pragma once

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
