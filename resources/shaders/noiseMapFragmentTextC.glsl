//! fragment swizzle scrambled with=defaultVertexText
//  The second stage: the blurred first stage pushed by the second noise
// (green) and softly sharpened, v = smoothstep(0.2,  0.8, b + (n2 - 0.5) x 0.3 x scale).
#include "pieces/noiseMapInputs.glsl"
void main()
{
    gl_FragColor = greyOut(smoothstep(0.2,  0.8, blurredValue() + (noiseValues().g - 0.5) * 0.3 * scale));
}
