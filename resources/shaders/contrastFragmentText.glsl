//! fragment swizzle with=compositeVertexText
// Sharpens the input against a blurred copy held as the source image:
// input + (input - blurred) x intensity, alpha kept.
#include "pieces/compositeInputs.glsl"
#include "pieces/compositeSource.glsl"
uniform highp float intensity;
void main()
{
    highp vec4 sharp = baseColour();
    highp vec3 blurred = sourceColour().rgb;
    gl_FragColor = swizzleOut(vec4(sharp.rgb + (sharp.rgb - blurred) * intensity, sharp.a));
}