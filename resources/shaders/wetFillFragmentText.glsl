//! fragment swizzle scrambled with=defaultVertexText
// A flat wash of the fill colour over the colour's region; where only the
// wider roughened region carries the colour's brightness (1 - perceivedColor)
// the wash glazes thinly over what is there. Alpha keeps the identifier of
// the colour painted at each pixel for the wet passes.
#include "pieces/wetRegionInputs.glsl"
uniform highp vec4 fillColor;
void main()
{
    highp vec4 region = regionAt(textureCoordinate);
    highp vec4 acc = swizzleIn(texture2D(accumulateWetTexture, textureCoordinate));
    if (isColour(region))
        acc = vec4(fillColor.rgb, colorID);
    else if (region.b > 0.0 && abs(region.b - (1.0 - perceivedColor)) < 0.6 / 255.0)
        acc.rgb = mix(acc.rgb, acc.rgb * fillColor.rgb, 0.35);
    gl_FragColor = swizzleOut(acc);
}
