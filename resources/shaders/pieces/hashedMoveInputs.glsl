// What the hashed-move texts receive: the tile, its texel size and origin,
// the pass number and the seed, and the hashes.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform highp float seed;
uniform int filterPass;
#include "pixelHash.glsl"
#include "tilePixel.glsl"
#include "hashedOffset.glsl"
