//! fragment swizzle scrambled with=defaultVertexText
// Roughens the blurred output of the first roughening again with the fine
// noise only, and makes both regions hard: red (and green) and blue are 0 or 1.
#include "pieces/roughenInputs.glsl"
void main()
{
    highp vec4 m = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    highp float fine = (noiseAt().g - 0.5) * 0.35 * scale;
    highp float inA = step(0.5, m.r + fine);
    highp float inB = step(0.5, m.b + fine);
    gl_FragColor = swizzleOut(vec4(inA, inA, inB, 1.0));
}
