//! fragment swizzle with=compositeVertexText
#include "pieces/compositeInputs.glsl"
// The part of the source image this draw stretches over the output: source
// coordinate = srcOrigin + textureCoordinate x srcScale ((0, 0) and (1, 1) for
// the whole source).
uniform highp vec2 srcOrigin;
uniform highp vec2 srcScale;
void main()
{
    vec4 base = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    vec4 overlay = swizzleIn(texture2D(srcImageTexture, srcOrigin + textureCoordinate * srcScale));
    vec3 low = 2.0 * base.rgb * overlay.rgb;
    vec3 high = 1.0 - 2.0 * (1.0 - overlay.rgb) * (1.0 - base.rgb);
    vec3 blended = mix(high, low, vec3(lessThan(base.rgb, vec3(0.5))));
    vec4 result = vec4(blended, base.a) * strength + base * (1.0 - strength);
    gl_FragColor = swizzleOut(result);
}
