//! fragment swizzle scrambled with=defaultVertexText
// Frosted glass: every pass each pixel takes the colour of the pixel at its
// hashed offset (up to "diffuse" pixels on each axis), so colours move and
// never mix.
uniform highp float diffuse;
#include "pieces/hashedMoveInputs.glsl"
void main()
{
    highp vec2 local = tilePixel(textureCoordinate);
    highp vec2 offset = hashedOffset(tileOrigin + local, float(filterPass), seed, diffuse);
    gl_FragColor = texture2D(inputImageTexture, (local + offset + 0.5) * vec2(texelWidth, texelHeight));
}
