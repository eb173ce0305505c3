//! fragment swizzle with=singlePassBilateralVertexText
// A bilateral filter of fixed size: 19 x 19 taps at whole-texel steps, a
// Gaussian of sigma 18 for distance and one of sigma 0.1 for the colour
// difference (all three channels together).
uniform sampler2D inputImageTexture;
uniform highp float texelWidth;
uniform highp float texelHeight;
varying highp vec2 textureCoordinate;
const highp float SIGMA = 18.0;
const highp float BSIGMA = 0.10;
const int MSIZE = 20;
highp float normpdf(in highp float x, in highp float s)
{
    return 0.39894 * exp(-0.5 * x * x / (s * s)) / s;
}
highp float normpdf3(in highp vec3 v, in highp float s)
{
    return 0.39894 * exp(-0.5 * dot(v, v) / (s * s)) / s;
}
void main()
{
    const int kSize = (MSIZE - 1) / 2;
    highp float kernel[MSIZE];
    for (int k = 0; k <= kSize; ++k)
    {
        kernel[kSize + k] = normpdf(float(k), SIGMA);
        kernel[kSize - k] = normpdf(float(k), SIGMA);
    }
    highp vec3 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate)).rgb;
    highp float bZ = 1.0 / normpdf(0.0, BSIGMA);
    highp float Z = 0.0;
    highp vec3 colourSum = vec3(0.0);
    for (int i = -kSize; i <= kSize; ++i)
    {
        for (int j = -kSize; j <= kSize; ++j)
        {
            highp vec3 cc = swizzleIn(texture2D(inputImageTexture,
                                                textureCoordinate + vec2(float(i) * texelWidth, float(j) * texelHeight))).rgb;
            highp float factor = normpdf3(cc - c, BSIGMA) * bZ * kernel[kSize + j] * kernel[kSize + i];
            Z += factor;
            colourSum += factor * cc;
        }
    }
    gl_FragColor = swizzleOut(vec4(colourSum / Z, 1.0));
}
