//! fragment swizzle scrambled with=defaultVertexText
// Ragged edges: every pass a pixel whose edge value (the edge map on unit 3,
// grey) exceeds edgeDifference / 255  takes the colour of the pixel at its
// hashed offset (up to jitterRadius pixels on each axis); others stay.
uniform sampler2D edgeMap;
uniform highp float jitterRadius;
uniform highp float edgeDifference;
#include "pieces/hashedMoveInputs.glsl"
void main()
{
    highp vec2 local = tilePixel(textureCoordinate);
    highp vec2 texel = vec2(texelWidth, texelHeight);
    highp float edge = swizzleIn(texture2D(edgeMap, (local + 0.5) * texel)).r;
    highp vec2 offset = hashedOffset(tileOrigin + local, float(filterPass), seed,  jitterRadius);
    if (edge * 255.0 <= edgeDifference)
        offset = vec2(0.0);
    gl_FragColor = texture2D(inputImageTexture, (local + offset + 0.5) * texel);
}
