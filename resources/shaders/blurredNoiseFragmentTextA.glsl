//! fragment swizzle scrambled with=defaultVertexText
// Roughens the blurred region mask: its half level is moved by coarse and
// fine noise, most where the  mask is half set and not at all where it is 0
// or 1. Red (and green) the roughened region, blue a second, wider one moved
// by the other coarse noise.
#include "pieces/roughenInputs.glsl"
void main()
{
    highp float m = swizzleIn(texture2D(inputImageTexture, textureCoordinate)).r;
    highp vec4 n = noiseAt();
    highp float fine = n.g - 0.5;
    highp float reach = 4.0 * m * (1.0 - m) * scale;
    highp float a = m + reach * (turned(n.r) * 0.6 + fine * 0.3);
    highp float b = m + reach * (turned(n.b) * 0.8 + fine * 0.3 + 0.1);
    highp float inA = smoothstep(0.45, 0.55, a);
    highp float inB = smoothstep(0.45, 0.55, b);
    gl_FragColor = swizzleOut(vec4(inA, inA, inB, 1.0));
}
