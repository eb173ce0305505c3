//! fragment swizzle with=compositeVertexText
#include "pieces/compositeInputs.glsl"
#include "pieces/compositeSource.glsl"
#include "pieces/overlayBlend.glsl"
void main()
{
    vec4 base = baseColour();
    vec4 result = vec4(overlayBlend(base.rgb, sourceColour().rgb), base.a) * strength + base * (1.0 - strength);
    gl_FragColor = swizzleOut(result);
}
