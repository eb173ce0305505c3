// What the three noise texts receive: the tile, its texel size and origin,
// the whole image's size, "strength" (the colour forms) and the noise inputs.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform highp float strength;
uniform highp float imageWidth;
uniform highp float imageHeight;
#include "pixelHash.glsl"
#include "tilePixel.glsl"
#include "gradientNoise.glsl"
