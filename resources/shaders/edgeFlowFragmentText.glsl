//! fragment swizzle colourSpace scrambled with=defaultVertexText tokens=HARD_CODED_LENGTH,DOC_SCALE
// Lines along the contours: even passes average along the edge direction
// (triangle weights over lineLength steps each side), odd passes sharpen
// across it: of the pixel and its two neighbours across the edge, the
// brightest (HSV value) where the profile across is a ridge, the  darkest
// where it is a valley.
#include "pieces/tensorFlowInputs.glsl"
highp float valueOf(highp vec4 c)
{
    return rgb2hsv(swizzleIn(c).rgb).z;
}
void main()
{
    highp vec2 stepSize = flowStep();
    highp vec2 start = flowAt(textureCoordinate, vec2(1.0, 0.0));
    highp vec4 centre = texture2D(inputImageTexture, textureCoordinate);
    if (filterPass - (filterPass / 2) * 2 == 1)
    {
        highp vec2 across = vec2(-start.y, start.x) * stepSize;
        highp vec4 a = texture2D(inputImageTexture, textureCoordinate + across);
        highp vec4 b = texture2D(inputImageTexture, textureCoordinate - across);
        highp float va = valueOf(a), vb = valueOf(b), vc = valueOf(centre);
        bool ridge = va + vb - 2.0 * vc < 0.0;
        highp vec4 pick = centre;
        highp float vp = vc;
        if (ridge ? va > vp : va < vp) { pick = a; vp = va; }
        if (ridge ? vb > vp : vb < vp) { pick = b; vp = vb; }
        gl_FragColor =   pick;
        return;
    }
    highp vec4 sum = centre * float(lineLength + 1);
    highp float total = float(lineLength + 1);
    for (int side = 0; side < 2; ++side)
    {
        highp vec2 p = textureCoordinate;
        highp vec2 direction = side == 0 ? start : -start;
        for (int i = 1; i <= lineLength; ++i)
        {
            direction = flowAt(p, direction);
            p += direction * stepSize;
            highp float w = float(lineLength + 1 - i);
            sum += texture2D(inputImageTexture, p) * w;
            total += w;
        }
    }
    gl_FragColor = sum / total;
}
