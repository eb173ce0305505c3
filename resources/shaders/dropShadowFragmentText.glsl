//! fragment swizzle scrambled with=defaultVertexText
#include "pieces/shadowMarchInputs.glsl"
// The shadow a raised  subject drops onto the ground: the subject is a sheet
// above the ground (minDepth), and its silhouette falls displaced away from
// the light, so a pixel is shaded by the depth one displacement toward the
// light. The shadow is full where the subject stands 10 x depthScaler (a
// tenth of the depth range, for depthScaler 0.01) above the ground and fades
// with its feathered rim below that. Shadow amount in red, alpha 1.
void main()
{
    highp vec2 q = floor(thisPixel() + vec2(shadowDisplaceX, shadowDisplaceY) + 0.5);
    highp float shadow = 0.0;
    if (!outsideTile(q))
        shadow = clamp((depthsAt(q).r - minDepth) / (10.0 * depthScaler), 0.0, 1.0);
    gl_FragColor = swizzleOut(vec4(shadow, 0.0, 0.0, 1.0));
}
