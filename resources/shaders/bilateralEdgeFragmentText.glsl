//! fragment swizzle with=singlePassBilateralVertexText
// The window bilateral filter with its range weight taken from alpha (an edge
// map carried there): colours are smoothed within regions of like alpha, and
// the result may only darken the centre.
#include "pieces/bilateralWindowInputs.glsl"
const highp float SIGMA = 10.0;
highp float normpdf(in highp float x, in highp float s)
{
    return 0.39894 * exp(-0.5 * x * x / (s * s)) / s;
}
void main()
{
    highp vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    highp vec2 step = vec2(texelWidth, texelHeight) * blurMultiply;
    highp float bZ = 1.0 / normpdf(0.0, range_sigma);
    highp float Z = 0.0;
    highp vec3 colourSum = vec3(0.0);
    for (highp float j = -12.5; j <= 12.5; j += 1.0)
    {
        for (highp float i = -12.5; i <= 12.5; i += 1.0)
        {
            highp vec4 cc = swizzleIn(texture2D(inputImageTexture, textureCoordinate + vec2(i, j) * step));
            highp float factor = normpdf(cc.a - c.a, range_sigma) * bZ * normpdf(j, SIGMA) * normpdf(i, SIGMA);
            Z += factor;
            colourSum += factor * cc.rgb;
        }
    }
    gl_FragColor = swizzleOut(vec4(min(colourSum / Z, c.rgb), c.a));
}
