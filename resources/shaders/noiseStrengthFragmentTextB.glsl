//! fragment swizzle scrambled with=defaultVertexText
// Roughened shapes: each pixel takes the colour of the pixel displaced by two
// fractal gradient noises (salts 0 and 101), each held to -1..1, times
// strength x 16 x scale pixels, rounded to whole pixels.
#include "pieces/noiseInputs.glsl"
void main()
{
    highp vec2 local = tilePixel(textureCoordinate);
    highp vec2 p = tileOrigin + local;
    highp vec2 n = clamp(vec2(fractalNoise(p, 0.0), fractalNoise(p, 101.0)), -1.0, 1.0);
    highp vec2 offset = floor(n * strength * 16.0 * max(scale, 0.01) + 0.5);
    gl_FragColor = texture2D(inputImageTexture, (local + offset + 0.5) * vec2(texelWidth, texelHeight));
}
