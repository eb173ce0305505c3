//! fragment swizzle scrambled with=defaultVertexText
// Roughened tone: the fractal gradient noise at the pixel's place in the
// whole image, times strength, added to red, green and blue (held to 0..1);
// alpha kept.
#include "pieces/noiseInputs.glsl"
void main()
{
    highp vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    highp float n = fractalNoise(tileOrigin + tilePixel(textureCoordinate), 0.0);
    gl_FragColor = swizzleOut(vec4(clamp(c.rgb + n * strength, 0.0, 1.0), c.a));
}
