//! fragment swizzle colourSpace scrambled with=defaultVertexText tokens=HARD_CODED_LENGTH
// A streak trailing behind the pixel, fading with the distance.
#include "pieces/motionBlurInputs.glsl"
void main()
{
    highp vec2 step = motionStep();
    highp vec4 sum = vec4(0.0);
    highp float weights = 0.0;
    for (int i = 0; i < taps; ++i)
    {
        highp float w = float(taps - i);
        sum += texture2D(inputImageTexture, textureCoordinate - step * float(i)) * w;
        weights += w;
    }
    gl_FragColor = sum / weights;
}
