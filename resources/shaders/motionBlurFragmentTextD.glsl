//! fragment swizzle colourSpace scrambled with=defaultVertexText tokens=HARD_CODED_LENGTH
// The brightest tap (highest HSV value) along the centred line.
#include "pieces/motionBlurInputs.glsl"
void main()
{
    highp vec2 step = motionStep();
    highp vec2 start = textureCoordinate - step * (float(taps - 1) * 0.5);
    highp vec4 best = texture2D(inputImageTexture, textureCoordinate);
    highp float bestValue = rgb2hsv(swizzleIn(best).rgb).z;
    for (int i = 0; i < taps; ++i)
    {
        highp vec4 c = texture2D(inputImageTexture, start + step * float(i));
        highp float value = rgb2hsv(swizzleIn(c).rgb).z;
        if (value > bestValue)
        {
            best = c;
            bestValue = value;
        }
    }
    gl_FragColor = best;
}
