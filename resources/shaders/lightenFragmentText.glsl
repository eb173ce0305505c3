//! fragment swizzle with=compositeVertexText
// The lighter of the input and the source scaled by strength, with the
// source's alpha; where the source is transparent, the source itself.
#include "pieces/compositeInputs.glsl"
#include "pieces/compositeSource.glsl"
void main()
{
    vec4 base = baseColour();
    vec4 src = sourceColour();
    vec4 lighter = vec4(max(base.rgb, src.rgb * strength), src.a);
    gl_FragColor = swizzleOut(mix(lighter, src, 1.0 - src.a));
}
