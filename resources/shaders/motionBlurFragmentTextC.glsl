//! fragment swizzle colourSpace scrambled with=defaultVertexText tokens=HARD_CODED_LENGTH
// Centred taps weighted as a triangle, heaviest at the pixel.
#include "pieces/motionBlurInputs.glsl"
void main()
{
    highp vec2 step = motionStep();
    highp vec2 start = textureCoordinate - step * (float(taps - 1) * 0.5);
    highp vec4 sum = vec4(0.0);
    highp float weights = 0.0;
    for (int i = 0; i < taps; ++i)
    {
        highp float w = min(float(i + 1), float(taps - i));
        sum += texture2D(inputImageTexture, start + step * float(i)) * w;
        weights += w;
    }
    gl_FragColor = sum / weights;
}
