//! fragment swizzle scrambled with=defaultVertexText
// A  darker pigment rim  just inside the colour's region: the more of the
// pixel's neighbours (two rings, 1 and 2 pixels out) lie in other regions,
// the more of the outline colour is laid over it, perceivedColor strong.
#include "pieces/wetRegionInputs.glsl"
uniform highp vec4 outlineColor;
void main()
{
    highp vec4 acc = swizzleIn(texture2D(accumulateWetTexture, textureCoordinate));
    if (isColour(regionAt(textureCoordinate)))
    {
        highp float outside = 0.0;
        for (int ring = 1; ring <= 2; ++ring)
            for (int i = 0; i < 8; ++i)
            {
                highp float angle = float(i) *  0.78539816;
                highp vec2 step = vec2(cos(angle) * texelWidth, sin(angle) * texelHeight) * float(ring);
                outside += isColour(regionAt(textureCoordinate + step)) ? 0.0 : 1.0;
            }
        highp float rim = clamp(outside / 4.0, 0.0, 1.0) * clamp(perceivedColor, 0.0, 1.0) * outlineColor.a;
        acc.rgb = mix(acc.rgb, acc.rgb * outlineColor.rgb * 0.65, rim);
    }
    gl_FragColor = swizzleOut(acc);
}
