//! fragment swizzle colourSpace scrambled with=defaultVertexText tokens=HARD_CODED_LENGTH,DOC_SCALE
// Averages along the edge direction like the plain smoothing, but a step
// counts less the more the edge map (unit 5, grey) there differs from the
// pixel's own: weight exp(-d^2 / (2 SIGMA^2)), SIGMA in the map's 0..1 units.
// The tensor is read at its texel centres (tensorWidth x tensorHeight), so
// opposite directions of neighbouring texels are never blended.
#include "pieces/tensorFlowInputs.glsl"
uniform sampler2D edgeMap;
uniform highp float tensorWidth;
uniform highp float tensorHeight;
uniform highp float SIGMA;
highp vec2 centredFlowAt(highp vec2 p, highp vec2 previous)
{
    highp vec2 size = vec2(max(tensorWidth, 1.0), max(tensorHeight, 1.0));
    highp vec2 q = p * tensorMapping.xy + tensorMapping.zw;
     q = (floor(q * size) + 0.5) / size;
    highp vec2 d = swizzleIn(texture2D(tensorImageTexture,  q)).rg * 2.0 - 1.0;
    highp float l = length(d);
    d = l > 1.0e-4 ? d / l : previous;
    return dot(d, previous) < 0.0 ? -d : d;
}
highp float edgeAt(highp vec2 p)
{
    return swizzleIn(texture2D(edgeMap, p)).r;
}
void main()
{
    highp vec4 sum = texture2D(inputImageTexture, textureCoordinate);
    highp float total = 1.0;
    highp vec2 stepSize = flowStep();
    highp vec2 start = centredFlowAt(textureCoordinate, vec2(1.0, 0.0));
    highp float own = edgeAt(textureCoordinate);
    highp float sigma = max(SIGMA, 0.001);
    for (int side = 0; side < 2; ++side)
    {
        highp vec2 p = textureCoordinate;
        highp vec2 direction = side == 0 ? start : -start;
        for (int i = 1; i <= lineLength; ++i)
        {
            direction = centredFlowAt(p, direction);
            p += direction * stepSize;
            highp float d = edgeAt(p) - own;
            highp float w = exp(-d * d / (2.0 * sigma * sigma));
            sum += texture2D(inputImageTexture, p) * w;
            total += w;
        }
    }
    gl_FragColor = sum / total;
}
