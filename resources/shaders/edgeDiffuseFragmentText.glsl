//! fragment swizzle scrambled with=defaultVertexText
// Diffusion that stops at edges: every pass a pixel takes the colour of the
// pixel at its hashed offset (up to diffuseRadius pixels on each axis) only
// when the edge map (unit 3, grey) is below  64 / 255 at both ends.
uniform sampler2D edgeMap;
uniform highp float diffuseRadius;
#include "pieces/hashedMoveInputs.glsl"
void main()
{
    highp vec2 local = tilePixel(textureCoordinate);
    highp vec2 texel = vec2(texelWidth, texelHeight);
    highp vec2 offset = hashedOffset(tileOrigin + local, float(filterPass), seed, diffuseRadius);
    highp float here = swizzleIn(texture2D(edgeMap, (local + 0.5) * texel)).r;
    highp float there = swizzleIn(texture2D(edgeMap, (local + offset + 0.5) * texel)).r;
    if (max(here, there) * 255.0 >=   64.0)
        offset = vec2(0.0);
    gl_FragColor = texture2D(inputImageTexture, (local + offset + 0.5) * texel);
}
