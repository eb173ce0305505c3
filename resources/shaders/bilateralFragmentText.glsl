//! fragment swizzle with=bilateralVertexText
// One axis of the separable bilateral filter: the taps from -radius to
// +radius along the pass's texel step, each weighted per channel by its
// distance (domain sigma 18) and by how far its colour lies from the centre's.
#include "pieces/bilateralWeights.glsl"
uniform highp float texelWidthOffset;
uniform highp float texelHeightOffset;
void main()
{
    highp vec3 centre = swizzleIn(texture2D(inputImageTexture, textureCoordinate)).rgb;
    highp vec2 step = vec2(texelWidthOffset, texelHeightOffset) * blurMultiply;
    highp vec3 weightSum = vec3(0.0);
    highp vec3 colourSum = vec3(0.0);
    for (highp float i = -radius; i <= radius; i += 1.0)
    {
        highp vec3 w = swizzleIn(texture2D(inputImageTexture, textureCoordinate + i * step)).rgb;
        highp vec3 weight = bilateralWeight(i * i, centre - w);
        weightSum += weight;
        colourSum += weight * w;
    }
    gl_FragColor = swizzleOut(vec4(colourSum / weightSum, 1.0));
}
