//! fragment swizzle scrambled with=defaultVertexText
// Mottled: the blurred value scaled by the noise (red) around 1,
// v = b x (0.5 + n x scale).
#include "pieces/noiseMapInputs.glsl"
void main()
{
    gl_FragColor = greyOut(blurredValue() * (0.5 + noiseValues().r * scale));
}
