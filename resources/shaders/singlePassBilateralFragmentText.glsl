//! fragment swizzle with=singlePassBilateralVertexText
// The bilateral filter over a window of 26 x 26 taps at half-texel offsets
// (-12.5 ... 12.5 texels times blurMultiply; each tap a bilinear mean of four
// texels), weighted per channel by distance (domain sigma 18) and by colour
// difference from the centre.
#include "pieces/bilateralWindowInputs.glsl"
void main()
{
    highp vec3 centre = swizzleIn(texture2D(inputImageTexture, textureCoordinate)).rgb;
    highp vec2 step = vec2(texelWidth, texelHeight) * blurMultiply;
    highp vec3 weightSum = vec3(0.0);
    highp vec3 colourSum = vec3(0.0);
    for (highp float j = -12.5; j <= 12.5; j += 1.0)
    {
        for (highp float i = -12.5; i <= 12.5; i += 1.0)
        {
            highp vec3 w = swizzleIn(texture2D(inputImageTexture, textureCoordinate + vec2(i, j) * step)).rgb;
            highp vec3 weight = bilateralWeight(i * i + j * j, centre - w);
            weightSum += weight;
            colourSum += weight * w;
        }
    }
    gl_FragColor = swizzleOut(vec4(colourSum / weightSum, 1.0));
}
