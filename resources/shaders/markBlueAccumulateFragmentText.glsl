//! fragment swizzle with=defaultVertexText
// Only the second brightness of the region of the colour (mark red above one
// half) is set; brightness and identifier pass through.
#include "pieces/markAccumulateInputs.glsl"
void main()
{
    highp vec4 acc = accumulatedAt();
    if (markAt().r > 0.5)
        acc.b = perceivedColor;
    gl_FragColor = swizzleOut(vec4(acc.rgb, 1.0));
}
