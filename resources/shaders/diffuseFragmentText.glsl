//! fragment swizzle scrambled with=defaultVertexText
// Frosted glass: every pass each pixel takes the colour of the pixel up to
// d = round(|diffuse|) whole pixels away on each axis: offset
// floor((h + 0.5) (2 d + 1) / 289) - d of hashes h of its place in the whole
// image, the pass number and the seed (seed and seed + 144), so colours move
// and never mix.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform highp float diffuse;
uniform highp float seed;
uniform int filterPass;
#include "pieces/pixelHash.glsl"
#include "pieces/tilePixel.glsl"
void main()
{
    highp vec2 local = tilePixel(textureCoordinate);
    highp vec2 p = tileOrigin + local;
    highp float pass = float(filterPass);
    highp float whole = floor(seed);
    highp float reach = floor(abs(diffuse) + 0.5);
    highp vec2 h = vec2(pixelHash(p, pass, whole), pixelHash(p, pass, whole + 144.0));
    highp vec2 offset = floor((h + 0.5) * (2.0 * reach + 1.0) /    289.0) - reach;
    gl_FragColor = texture2D(inputImageTexture, (local + offset + 0.5) * vec2(texelWidth, texelHeight));
}
