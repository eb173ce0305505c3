//! fragment swizzle with=defaultVertexText
// The whole region of the colour (mark red above one half) takes its
// brightness, identifier and second brightness.
#include "pieces/markAccumulateInputs.glsl"
void main()
{
    highp vec4 acc = accumulatedAt();
    if (markAt().r > 0.5)
        acc.rgb = vec3(perceivedColor, colorID, perceivedColor);
    gl_FragColor = swizzleOut(vec4(acc.rgb, 1.0));
}
