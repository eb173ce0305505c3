#pragma once

// Copies between the library's images and the image-processing library's
// containers (planar: value (x, y, channel c) at x + y * width + c * width *
// height). Only .cpp files include the library itself; this header names its
// container without pulling it in.

namespace cimg_library
{
template <typename T>
struct CImg;
}

class SxImageAlphaByte;
class SxImageRgbaBytes;

using SxCImgBytes = cimg_library::CImg<unsigned char>;
using SxCImgFloats = cimg_library::CImg<float>;

// Copies into a library image run over the area common to both images.
SxCImgBytes alphaToCImgBytes(const SxImageAlphaByte& image);
void cimgBytesToAlpha(const SxCImgBytes& source, SxImageAlphaByte& image) noexcept;
// Values v / 255, and back as trunc(v * 255) (values expected in 0..1).
SxCImgFloats alphaToCImgFloat(const SxImageAlphaByte& image);
void cimgFloatToAlpha(const SxCImgFloats& source, SxImageAlphaByte& image) noexcept;
// Planes red, green, blue; alpha is not carried and is kept on the way back.
SxCImgBytes rgbaToCImgBytes(const SxImageRgbaBytes& image);
void cimgBytesToRgba(const SxCImgBytes& source, SxImageRgbaBytes& image) noexcept;
// Red, green, blue = trunc(v * 255); alpha set to 255.
void cimgFloatToRgbaOpaque(const SxCImgFloats& source, SxImageRgbaBytes& image) noexcept;
SxCImgFloats rgbaToCImgFloat(const SxImageRgbaBytes& image);
// Red, green, blue = trunc(v * 255); alpha kept.
void cimgFloatToRgba(const SxCImgFloats& source, SxImageRgbaBytes& image) noexcept;
