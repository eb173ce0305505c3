//! fragment swizzle with=compositeVertexText
// Sharpens the input against a blurred copy held as the source image:
// input + (input - blurred) x intensity, alpha kept.
#include "pieces/compositeInputs.glsl"
uniform highp float intensity;
uniform highp vec2 srcOrigin;
uniform highp vec2 srcScale;
void main()
{
    highp vec4 sharp = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    highp vec3 blurred = swizzleIn(texture2D(srcImageTexture, srcOrigin + textureCoordinate * srcScale)).rgb;
    gl_FragColor = swizzleOut(vec4(sharp.rgb + (sharp.rgb - blurred) * intensity, sharp.a));
}
