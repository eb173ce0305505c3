//! fragment swizzle with=compositeVertexText
// The input's brightness mapped through the source colour: black to the
// source below one half, the source to white above; mixed in by the source's
// alpha x strength, the alpha raised where the source is transparent.
#include "pieces/compositeInputs.glsl"
#include "pieces/compositeSource.glsl"
void main()
{
    vec4 base = baseColour();
    vec4 src = sourceColour();
    float amount = (base.r + base.g + base.b) / 3.0;
    vec4 tint = amount <= 0.5 ? mix(vec4(0.0, 0.0, 0.0, 1.0), src, amount / 0.5)
                              : mix(vec4(1.0), src, 1.0 - (amount - 0.5) / 0.5);
    tint.a = src.a;
    vec4 result = mix(base, tint, src.a * strength);
    result.a = base.a + 1.0 - tint.a;
    gl_FragColor = swizzleOut(result);
}
