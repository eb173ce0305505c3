//! fragment swizzle scrambled with=defaultVertexText tokens=HARD_CODED_LENGTH
// The shadow of two height fields over the first: the ray starts on the
// first field's height at the pixel and takes up to HARD_CODED_LENGTH steps
// of the whole displacement toward the light, climbing depthScaler (one
// depth level) a step. At each step the higher of the two fields is the
// occluder: the shadow grows with how far it stands above the ray, full once
// it stands depthClosenessCheck / closenessAccuracy above it. The march ends
// at the tile's edge or when the ray passes maxDepth. Shadow amount in red,
// alpha 1.
#include "pieces/shadowMarchInputs.glsl"
uniform highp float  depthClosenessCheck;
uniform highp float closenessAccuracy;
const int marchLength = int(HARD_CODED_LENGTH);
void main()
{
    highp vec2 pixel = thisPixel();
    highp vec2 reach = vec2(shadowDisplaceX, shadowDisplaceY);
    highp float start = depthsAt(pixel).r;
    highp float shadow = 0.0;
    for (int i = 1; i <= marchLength; ++i)
    {
        highp vec2  q = floor(pixel + reach * float(i) + 0.5);
        highp float ray = start + depthScaler * float(i);
        if  (outsideTile(q) || ray > maxDepth)
             break;
        highp vec2 depths = depthsAt(q);
        highp float above = max(depths.r, depths.g) - ray;
        shadow = max(shadow, clamp(above * closenessAccuracy / depthClosenessCheck, 0.0, 1.0));
        if (shadow >= 1.0)
             break;
    }
    gl_FragColor = swizzleOut(vec4(shadow, 0.0, 0.0, 1.0));
}
