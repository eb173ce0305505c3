//! fragment swizzle scrambled with=defaultVertexText
#include "pieces/shadowMarchInputs.glsl"
#include "pieces/shadowMarch.glsl"
// The shadow a raised subject drops onto the ground behind it: the ray starts
// on the ground (minDepth) whatever the pixel's height, so the subject's
// shadow falls on its own transparent surroundings. Shadow amount in red,
// alpha 1.
void main()
{
    highp float shadow = marchedShadow(minDepth);
    gl_FragColor = swizzleOut(vec4(shadow, 0.0, 0.0, 1.0));
}
