//! fragment swizzle scrambled with=defaultVertexText
#include "pieces/shadowMarchInputs.glsl"
#include "pieces/shadowMarch.glsl"
// The shadow a paper height field casts onto itself: the ray starts on the
// pixel's own height. Shadow amount in red, alpha 1.
void main()
{
    highp float shadow = marchedShadow(depthsAt(thisPixel()).r);
    gl_FragColor = swizzleOut(vec4(shadow, 0.0, 0.0, 1.0));
}
