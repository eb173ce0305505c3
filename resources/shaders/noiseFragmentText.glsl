//! fragment swizzle scrambled with=defaultVertexText
// The roughen field: 0.5 + the fractal gradient noise at the pixel's place in
// the whole image, held to 0..1, in red, green and blue; alpha 1.
#include "pieces/noiseInputs.glsl"
void main()
{
    highp float v = clamp(0.5 + fractalNoise(tileOrigin + tilePixel(textureCoordinate), 0.0), 0.0, 1.0);
    gl_FragColor = swizzleOut(vec4(v, v, v, 1.0));
}
