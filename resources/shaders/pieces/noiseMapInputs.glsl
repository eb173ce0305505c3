// What the noise-map texts receive: the blurred tile, the noise tile on
// "noiseMapSource" (the same pixels as the tile), its size, "seed" and
// "scale", and the tile's origin for the seeded dither.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D noiseMapSource;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform highp vec2 noiseMapSize;
uniform highp float seed;
uniform highp float scale;
#include "pixelHash.glsl"
#include "tilePixel.glsl"
// A dither of under half a level, hashed from the pixel's place and the seed.
highp float seededDither()
{
    highp float h = pixelHash(tileOrigin + tilePixel(textureCoordinate), 0.0, floor(seed));
    return (h /     288.0 - 0.5) / 255.0;
}
highp float blurredValue()
{
    return swizzleIn(texture2D(inputImageTexture, textureCoordinate)).r;
}
highp vec4 noiseValues()
{
    return swizzleIn(texture2D(noiseMapSource, textureCoordinate));
}
highp vec4 greyOut(highp float v)
{
    v = clamp(v + seededDither(), 0.0, 1.0);
    return swizzleOut(vec4(v, v, v, 1.0));
}
