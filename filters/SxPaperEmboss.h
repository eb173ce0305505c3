#pragma once

// Paper and canvas relief on colour images: a grey texture tiled over the
// image at a scale gives a bump map whose slopes brighten or darken each
// pixel against a light.
#include "foundation/SxGeometry.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxLight;

// Fills destination with texture repeated at scale, shifted by offset. Below
// scale 0.5 the texture is first reduced (bilinear) to int(size x scale),
// never below one texel, and looked up nearest; from 0.5 on it is sampled
// bilinearly at ((x + ox) / scale, (y + oy) / scale). Positions wrap into the
// texture, negative offsets included. An empty texture leaves the destination.
void tileAlphaTexture(SxImageAlphaByte& destination, const SxImageAlphaByte& texture, float scale,
                      SxStrokePoint offset);

// Integer emboss by bump map: the texture tiled at scale, its 3 x 3 slopes lit
// by a light at azimuth and elevation (degrees); ambient shades the faces
// turned away. Red, green and blue are scaled by shade / (255 sin e). The
// first row, the last two rows and the last two columns stay. An elevation
// whose sine is not positive, or an image of fewer than four rows, leaves the
// image unchanged.
void embossWithTexture(SxImageRgbaBytes& image, const SxImageAlphaByte& texture, float scale, float azimuth,
                       float elevation, float depth, float ambient);

// Emboss through a white light of the light model: each pixel of rect (or the
// whole image) moves by brightness x 255 plus the light's gain or loss over a
// flat surface, weighted by 1 - mask / 255; specular adds a squared highlight.
// The texture is used as it is when it has the image's size and scale is 1.
void embossWithLight(SxImageRgbaBytes& image, const SxImageAlphaByte& texture, const SxImageAlphaByte* mask,
                     float scale, float azimuth, float elevation, float depth, float brightness, float specular,
                     const SxFloatRect* rect);
void embossWithLightFromTexture(SxImageRgbaBytes& image, const SxImageAlphaByte& texture,
                                const SxImageAlphaByte* mask, float scale, float azimuth, float elevation, float depth,
                                float brightness, float specular, const SxFloatRect* rect);

// The per-pixel step of embossWithLight: pixel is alpha, red, green, blue.
void applyEmbossLight(std::uint8_t* pixel, const float* normal, float weight, const SxLight& light, float brightness,
                      float specular) noexcept;
