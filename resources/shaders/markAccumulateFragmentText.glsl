//! fragment swizzle with=defaultVertexText
// The roughened marks: red above one half takes the brightness and the
// identifier, blue above one half the second brightness.
#include "pieces/markAccumulateInputs.glsl"
void main()
{
    highp vec4 mark = markAt();
    highp vec4 acc = accumulatedAt();
    if (mark.r > 0.5)
        acc.rg = vec2(perceivedColor, colorID);
    if (mark.b > 0.5)
        acc.b = perceivedColor;
    gl_FragColor = swizzleOut(vec4(acc.rgb, 1.0));
}
