//! fragment swizzle scrambled with=defaultVertexText
// A flat wash of the fill colour over the colour's region; where only the
// wider region (the labelled region and the second roughened one) carries the
// colour's brightness (1 - perceivedColor) the wash glazes thinly over the
// paint there, and covers the paper where no colour has painted yet: the
// roughened regions leave gaps between them that only this wider one fills.
// The paper is the cleared white. Alpha keeps the identifier of the colour
// painted at each pixel for the wet passes.
#include "pieces/wetRegionInputs.glsl"
uniform highp vec4 fillColor;
void main()
{
    highp vec4 region = regionAt(textureCoordinate);
    highp vec4 acc = swizzleIn(texture2D(accumulateWetTexture, textureCoordinate));
    if (isColour(region))
        acc = vec4(fillColor.rgb, colorID);
    else if (region.b > 0.0 && abs(region.b - (1.0 - perceivedColor)) < 0.6 / 255.0)
    {
        if (acc.a > 254.5 / 255.0)
            acc = vec4(fillColor.rgb, colorID);
        else
            acc.rgb = mix(acc.rgb, acc.rgb * fillColor.rgb, 0.35);
    }
    gl_FragColor = swizzleOut(acc);
}
