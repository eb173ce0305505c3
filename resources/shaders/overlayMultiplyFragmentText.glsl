//! fragment swizzle with=compositeVertexText
// Overlay, then multiply by the source (alpha too), each mixed in by strength.
#include "pieces/compositeInputs.glsl"
#include "pieces/compositeSource.glsl"
#include "pieces/overlayBlend.glsl"
void main()
{
    vec4 base = baseColour();
    vec4 src = sourceColour();
    vec4 overlaid = vec4(overlayBlend(base.rgb, src.rgb), base.a) * strength + base * (1.0 - strength);
    vec4 multiplied = overlaid * src;
    gl_FragColor = swizzleOut(base * (1.0 - strength) + multiplied * strength);
}
