//! fragment swizzle scrambled with=defaultVertexText
// Rough edges: the blurred value pushed by the noise (red) around 0.5 and
// sharpened, v = smoothstep(0.35, 0.65, b + (n - 0.5) x 0.5 x scale).
#include "pieces/noiseMapInputs.glsl"
void main()
{
    gl_FragColor = greyOut(smoothstep(0.35, 0.65, blurredValue() + (noiseValues().r - 0.5) * 0.5 * scale));
}
